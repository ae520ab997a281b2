#pragma once

#include <span>

#include "worldgen/transport/registry.hpp"

namespace engine::worldgen::transport {

/// One crossing for each two roads that cross and share no settlement, by id.
std::vector<PlanetTransportCrossing> explicit_crossings(std::uint64_t seed, std::span<const PlanetTransportLink> links);

}  // namespace engine::worldgen::transport
