#pragma once

#include <array>
#include <cstddef>
#include <optional>
#include <vector>

#include "planet/coordinates.hpp"
#include "planet/local_frame.hpp"
#include "support/vectors.hpp"

namespace engine::atmosphere {

/// Where one column of a patch stands.
struct AtmosphereCellGeometry {
  double local_x_m = 0.0;
  double local_z_m = 0.0;
  planet::GeodeticCoord geodetic;
  double latitude_rad = 0.0;
  double area_m2 = 0.0;
};

/// The four columns around a point, with their bilinear weights.
struct AtmosphereSampleStencil {
  std::array<std::size_t, 4> cells{};
  std::array<double, 4> weights{};

  /// The weighted sum of `value_of(column)`.
  template <class ValueOf>
  double blend(ValueOf value_of) const {
    return weights[0] * value_of(cells[0]) + weights[1] * value_of(cells[1]) + weights[2] * value_of(cells[2]) +
           weights[3] * value_of(cells[3]);
  }
};

/// A patch's square grid of columns, laid on the sphere so that distances and bearings from its centre are true.
/// Patch-local points are (east, north) in metres from the centre.
struct RegionalAtmosphereTopology {
  RegionalAtmosphereTopology(std::size_t columns_per_side, double size_m, const planet::GeodeticCoord& around);

  /// The patch-local point in a unit direction, however far outside the patch; none for the antipode.
  std::optional<glm::dvec2> project(const glm::dvec3& direction) const;

  bool covers(const glm::dvec2& local_xz_m) const;

  /// The nearest point that the patch covers.
  glm::dvec2 clamp_to_patch(const glm::dvec2& local_xz_m) const;

  /// None where the patch does not cover the coordinate.
  std::optional<glm::dvec2> local_xz_at(const planet::GeodeticCoord& coord) const;

  std::optional<AtmosphereSampleStencil> sample_stencil(const glm::dvec2& local_xz_m) const;

  std::vector<AtmosphereCellGeometry> cells;  ///< rows from south to north, each from west to east
  std::size_t side;
  double patch_size_m;
  double cell_size_m;
  planet::GeodeticCoord center;  ///< at sea level
  planet::PlanetLocalFrame frame;
};

}  // namespace engine::atmosphere
