#pragma once

#include <cstdint>
#include <vector>

#include "contracts/contract.hpp"
#include "worldgen/settlements.hpp"

namespace engine::contracts {

/// How many contracts are on offer at a time, and so the most that one request may ask for.
inline constexpr std::size_t contract_market_size = 10;

/// Fresh offers for `count` sequence numbers from `first_sequence`, which counts from 1. Each follows from the seed and
/// its own number alone.
Result<std::vector<Contract>, ContractGenerationError> generate_contracts(std::uint64_t seed,
                                                                          std::uint64_t first_sequence,
                                                                          std::size_t count);

/// One of them, between the facilities of this world.
Contract generate_contract(const worldgen::PlanetSettlementRegistry& world, std::uint64_t sequence);

/// A site's name as it appears in an id: "Alden 2 Depot" gives "alden-depot".
std::string location_slug(std::string_view name);

}  // namespace engine::contracts
