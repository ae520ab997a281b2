#pragma once

#include <span>
#include <vector>

#include "worldgen/country/capitals.hpp"
#include "worldgen/country_field.hpp"

namespace engine::worldgen {

struct Territory {
  PlanetCountryField field;
  std::vector<bool> is_land;  ///< for each tile
};

/// Gives each land tile to the capital that reaches it most easily. Water can be crossed, dearly, but not owned.
Territory grow_territory(std::uint64_t seed, std::span<const Capital> capitals);

double land_area_m2(const Territory& territory, CountryId country);

/// The centre of the country's tile that lies nearest to the mean of them all, if there is such a mean.
std::optional<planet::GeodeticCoord> center_of(const PlanetCountryField& field, CountryId country);

}  // namespace engine::worldgen
