#pragma once

#include <cstddef>
#include <vector>

#include "atmosphere/topology.hpp"
#include "support/result.hpp"

namespace engine::atmosphere {

/// The side that two columns share.
struct AtmosphereEdge {
  std::size_t cell_a = 0;  ///< the smaller column index
  std::size_t cell_b = 0;
  double center_distance_m = 0.0;
  double face_length_m = 0.0;
  glm::dvec2 normal_ab;  ///< (east, north)
  glm::dvec2 normal_ba;
};

/// What the dynamics needs to know of a grid, by column.
struct AtmosphereGridMetrics {
  /// Over flat ground at sea level.
  static AtmosphereGridMetrics from_topology(const RegionalAtmosphereTopology& topology);

  Result<> validate() const;

  std::vector<double> cell_area_m2;
  std::vector<double> cell_latitude_rad;
  std::vector<double> surface_elevation_m;
  std::vector<AtmosphereEdge> edges;  ///< sorted by their columns
};

}  // namespace engine::atmosphere
