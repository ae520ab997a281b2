#pragma once

#include "planetgen/archive.hpp"
#include "planetgen/noise.hpp"

namespace planetgen {

/// The ground of a validated archive at the scale of metres: its macro elevation with noise on top. Directions may have
/// any length.
class PlanetSurface {
 public:
  explicit PlanetSurface(const PlanetArchive& archive);

  /// How far the ground lies above the macro elevation. It fades to nothing at the shore.
  float sample_fine_relief_m(const glm::dvec3& direction) const;

  float sample_surface_elevation_m(const glm::dvec3& direction) const;

  /// The same, for a caller that has already located the direction on the grid.
  float sample_surface_elevation_m(const glm::dvec3& direction, const GridPoint& point) const;

  /// Metres of rise for each metre, measured across 64 m.
  float sample_surface_slope(const glm::dvec3& direction) const;

  GridPoint locate(const glm::dvec3& direction) const { return archive_.macro.locate(LatLon::of(direction)); }

 private:
  float fine_relief_m(const glm::dvec3& unit_direction, const GridPoint& point) const;

  const PlanetArchive& archive_;
  NoiseBundle noises_;
  double probe_sine_;
  double probe_cosine_;
};

}  // namespace planetgen
