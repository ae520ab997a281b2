#pragma once

#include <cstdint>

#include "support/platform/files.hpp"
#include "worldgen/countries.hpp"
#include "worldgen/settlements.hpp"
#include "worldgen/transport/registry.hpp"

// The transport network takes seconds on every processor to compile, and nearly all of a start is spent on it. So it is
// kept in a file between runs, under a key made from all that it follows from. A file that is missing, damaged or made
// for another world is compiled anew and replaced: the cache costs time, never a start.
namespace engine::worldgen {

/// Raise it with every change to what generation makes of a seed, so that kept networks of the old kind are made anew.
inline constexpr std::uint32_t world_generator_version = 1;

/// The network of these settlements and countries, read from its file in `folder` if that holds the right one, else
/// compiled and written there.
PlanetTransportRegistry cached_planet_transport(const PlanetSettlementRegistry& settlements,
                                                const PlanetCountryRegistry& countries, const platform::Path& folder);

}  // namespace engine::worldgen
