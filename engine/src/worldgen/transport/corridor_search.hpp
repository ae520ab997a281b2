#pragma once

#include "worldgen/transport/alignment.hpp"
#include "worldgen/transport/geodesic.hpp"
#include "worldgen/transport/lattice.hpp"

namespace engine::worldgen::transport {

/// The cheapest way through the lattice from its start to its target, if a road can be built at all.
std::optional<Polyline> cheapest_path(const CorridorLattice& lattice, const AlignmentPolicy& policy);

}  // namespace engine::worldgen::transport
