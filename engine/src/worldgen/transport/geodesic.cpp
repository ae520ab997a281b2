/*
 * Interpolates along great circles and measures polylines. `GreatArc` works out the angle between
 * its ends once, and the sampler then takes evenly spaced points from it.
 */
#include "worldgen/transport/geodesic.hpp"

#include <algorithm>

#include "worldgen/sphere.hpp"

namespace engine::worldgen::transport {

using planet::GeodeticCoord;

// Rounding can push the dot product of unit vectors just past 1, where `acos` would give NaN,
// hence the clamp.
GreatArc::GreatArc(const GeodeticCoord& from, const GeodeticCoord& to)
    : from_(from),
      to_(to),
      from_direction_(from.direction()),
      to_direction_(to.direction()),
      angle_rad_(std::acos(std::clamp(glm::dot(from_direction_, to_direction_), -1.0, 1.0))),
      angle_sine_(std::sin(angle_rad_)) {}

GeodeticCoord GreatArc::at(double share) const {
  if (share <= 0.0) return from_;
  if (share >= 1.0) return to_;
  // Spherical interpolation: halfway along a right angle both weights are 0.707. For tiny angles
  // the division would break down, and plain shares serve instead.
  const auto weight = [&](double part) {
    return angle_sine_ > 1e-10 ? std::sin(part * angle_rad_) / angle_sine_ : part;
  };
  return geodetic_of(glm::normalize(from_direction_ * weight(1.0 - share) + to_direction_ * weight(share)),
                     from_.altitude_m + share * (to_.altitude_m - from_.altitude_m));
}

Polyline sample_geodesic_corridor(const GeodeticCoord& from, const GeodeticCoord& to) {
  constexpr double spacing_m = 5'000.0;
  constexpr double max_steps = 512.0;
  // 12 km takes 3 steps and so 4 points. Even coinciding places get one step, so there are always
  // two points or more.
  const double steps = std::clamp(std::ceil(distance_m(from, to) / spacing_m), 1.0, max_steps);
  const GreatArc arc(from, to);
  Polyline points;
  for (int step = 0; step <= steps; ++step) points.push_back(arc.at(step / steps));
  return points;
}

std::vector<double> distances_along_m(std::span<const GeodeticCoord> polyline) {
  std::vector<double> along_m(polyline.size());
  for (std::size_t point = 1; point < polyline.size(); ++point) {
    along_m[point] = along_m[point - 1] + distance_m(polyline[point - 1], polyline[point]);
  }
  return along_m;
}

}  // namespace engine::worldgen::transport
