#pragma once

#include "climate.hpp"

namespace make_planet {

/// Twelve months for each cell, in the archive's units.
struct Seasons {
  std::vector<std::int16_t> temperature;
  std::vector<std::uint16_t> precipitation;
  std::vector<std::uint16_t> snow_cover;
};

Seasons make_seasons(const Terrain& terrain, const Climate& climate);

}  // namespace make_planet
