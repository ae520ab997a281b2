#pragma once

#include "worldgen/transport/candidates.hpp"

namespace engine::worldgen::transport {

/// The cheapest links that join all settlements, and shortcuts where detours would be long and busy. They are ordered
/// by their ends, and each carries the demand that is routed over it.
std::vector<Candidate> select_network(SettlementList settlements, std::span<const Candidate> candidates);

}  // namespace engine::worldgen::transport
