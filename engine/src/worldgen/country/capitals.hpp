#pragma once

#include <span>
#include <vector>

#include "worldgen/settlements.hpp"

namespace engine::worldgen {

/// A settlement, and the country that grows from it.
struct Capital {
  const PlanetSettlementRecord* settlement;
  CountryId country;
};

/// Up to 48 of the most populous settlements, as far apart as can be, in the order they were chosen.
std::vector<Capital> select_capitals(std::uint64_t seed, std::span<const PlanetSettlementRecord> settlements);

CountryId nearest_country(std::span<const Capital> capitals, const planet::GeodeticCoord& position);

}  // namespace engine::worldgen
