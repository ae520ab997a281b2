#pragma once

#include <cstddef>
#include <cstdint>
#include <vector>

#include "planet/coordinates.hpp"

namespace engine::worldgen {

/// How well one patch of the planet supports people. The indices lie in [0, 1], and are 0 unless its centre is land.
struct SocietyCell {
  planet::GeodeticCoord position;
  double area_m2 = 0.0;
  double carrying_capacity = 0.0;
  double population = 0.0;
  double urban_population = 0.0;
  float primary_habitability = 0.0f;    ///< for crops
  float secondary_habitability = 0.0f;  ///< for herds
  float tertiary_habitability = 0.0f;   ///< for timber
  float coastal_access = 0.0f;
  float water_supply = 0.0f;
  float ruggedness = 0.0f;
  float resource_diversity = 0.0f;
  float regional_influence = 0.0f;  ///< what good land nearby lends it
  float land_quality = 0.0f;
  float development = 0.0f;

  bool operator==(const SocietyCell&) const = default;
};

/// A grid of equal-area cells over the planet, in rows from the south pole.
struct PlanetSocietyRegistry {
  static constexpr std::size_t rows = 128;
  static constexpr std::size_t columns = 256;
  static constexpr double cell_area_m2 = 15'565'932'370.29383;

  std::vector<SocietyCell> cells;
  std::uint64_t seed = 0;  ///< turns the grid about the poles

  static PlanetSocietyRegistry generate(std::uint64_t seed);

  /// The index of the cell that holds a place, on such a grid that has not been turned.
  static std::size_t unturned_index(double latitude_rad, double longitude_rad);

  const SocietyCell& sample(const planet::GeodeticCoord& position) const;

  bool operator==(const PlanetSocietyRegistry&) const = default;
};

}  // namespace engine::worldgen
