#pragma once

#include <vector>

#include "worldgen/settlements.hpp"

namespace engine::worldgen {

/// The difference between the highest and the lowest ground around a place.
struct LandscapeRelief {
  float near_m = 0.0f;    ///< within 300 m
  float middle_m = 0.0f;  ///< at 1.5 and 4 km
  float far_m = 0.0f;     ///< at 6 and 12 km
};

LandscapeRelief starter_landscape_relief(const planet::GeodeticCoord& position);

/// A workshop for each tier of base, in order. The first lies on level ground among hills, and each of the others is
/// the nearest to the one before that keeps its distance from all of them. The last has a harbour.
std::vector<PlanetFacilityRecord> choose_base_facilities(const PlanetSettlementRegistry& registry);

}  // namespace engine::worldgen
