#pragma once

#include <span>
#include <vector>

#include "planet/coordinates.hpp"

namespace engine::worldgen::transport {

using Polyline = std::vector<planet::GeodeticCoord>;

/// The shorter way along the great circle from one place to another.
class GreatArc {
 public:
  GreatArc(const planet::GeodeticCoord& from, const planet::GeodeticCoord& to);

  /// The place that share of the way along, with its altitude between theirs. The ends are given back exactly.
  planet::GeodeticCoord at(double share) const;

 private:
  planet::GeodeticCoord from_;
  planet::GeodeticCoord to_;
  glm::dvec3 from_direction_;
  glm::dvec3 to_direction_;
  double angle_rad_;
  double angle_sine_;
};

/// The great circle in steps of at most 5 km, or in 512 steps where that takes more.
Polyline sample_geodesic_corridor(const planet::GeodeticCoord& from, const planet::GeodeticCoord& to);

/// For each point, the distance from the first along the line.
std::vector<double> distances_along_m(std::span<const planet::GeodeticCoord> polyline);

}  // namespace engine::worldgen::transport
