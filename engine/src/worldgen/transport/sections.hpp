#pragma once

#include <span>

#include "worldgen/countries.hpp"
#include "worldgen/transport/registry.hpp"

namespace engine::worldgen::transport {

/// Splits a road at the borders that it crosses. Unclaimed ground goes with the country before it, or at the start with
/// the one after it; a road that touches no country has no sections.
std::vector<PlanetNationalRoadSection> national_sections(std::span<const planet::GeodeticCoord> polyline,
                                                         std::uint8_t road_class,
                                                         const PlanetCountryRegistry& countries);

}  // namespace engine::worldgen::transport
