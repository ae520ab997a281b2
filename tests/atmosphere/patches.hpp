#pragma once

#include "atmosphere/system.hpp"

namespace engine::atmosphere {

inline constexpr planet::GeodeticCoord temperate{.latitude_rad = 0.7, .longitude_rad = 0.3};

/// Deep sea west of the centre and land east of it, which climbs steadily to `summit_m` at the edge.
inline CoupledAtmosphere coast_patch(double summit_m = 400.0, std::uint64_t seed = 7) {
  const glm::dvec3 east = must(planet::PlanetLocalFrame::from_geodetic(temperate), "a frame").east;
  return CoupledAtmosphere::initialize(seed, temperate, [&](const glm::dvec3& direction) {
    const double inland = glm::dot(direction, east) * planet::planet_radius_m / (0.5 * patch_size_m);
    if (inland < 0.0) return ColumnGround{.elevation_m = -4000.0f, .water_level_m = 0.0f};
    return ColumnGround{.elevation_m = static_cast<float>(inland * summit_m), .biome_code = 6};
  });
}

/// A patch of still air at standard pressure.
inline CoupledAtmosphere still_patch(double potential_temperature_k, double specific_humidity) {
  CoupledAtmosphere patch = coast_patch(0.0);
  patch.state.current = AtmosphereBuffer::horizontally_uniform(squared(patch_side), 101'325.0, potential_temperature_k,
                                                               specific_humidity);
  return patch;
}

}  // namespace engine::atmosphere
