/*
 * Tests places and transport links against a great-circle radius, with a cheap bound tried before
 * the exact distance.
 */
#include "worldgen/region/vicinity.hpp"

#include <algorithm>

namespace engine::worldgen {
namespace {

/// Keeps rounding from ruling out what only just belongs.
constexpr double slack_m = 1.0;

}  // namespace

bool Vicinity::holds(const planet::GeodeticCoord& place) const {
  const double north_south_m = std::abs(place.latitude_rad - centre.latitude_rad) * planet::planet_radius_m;
  // The way between two places is no shorter than their difference in latitude, so this drops far
  // ones early.
  if (north_south_m > radius_m + slack_m) return false;
  return planet::great_circle_distance_m(centre, place).value_or(infinity<double>) <= radius_m;
}

bool Vicinity::meets(const PlanetTransportLink& link) const {
  return may_meet(link) && std::ranges::any_of(link.polyline, [&](const auto& point) { return holds(point); });
}

bool Vicinity::may_meet(const PlanetTransportLink& link) const {
  // With a radius of 5 km and a link of 20 km, an end 30 km away rules the link out.
  const Vicinity within_a_length = widened_by(link.length_m + slack_m);
  return !link.polyline.empty() && within_a_length.holds(link.polyline.front()) &&
         within_a_length.holds(link.polyline.back());
}

}  // namespace engine::worldgen
