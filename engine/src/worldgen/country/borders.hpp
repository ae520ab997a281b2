#pragma once

#include <map>

#include "worldgen/countries.hpp"

namespace engine::worldgen {

/// The tile edges that two countries share. Each tile looks only along its own +x and +y, so on two seams of the cube
/// an edge is found twice and on two others not at all.
std::vector<PlanetCountryBoundary> extract_boundaries(const PlanetCountryField& field);

/// Colours that tell neighbours apart as far as the palette goes.
std::map<CountryId, MapColor> color_countries(std::vector<CountryId> countries,
                                              std::span<const PlanetCountryNeighbor> neighbors);

}  // namespace engine::worldgen
