#pragma once

#include <cstdint>
#include <optional>

#include "support/platform/files.hpp"
#include "worldgen/countries.hpp"
#include "worldgen/settlements.hpp"
#include "worldgen/society.hpp"
#include "worldgen/transport/registry.hpp"

namespace engine::worldgen {

/// The seed of every new world.
inline constexpr std::uint64_t canonical_world_seed = 0xC0FFEE;

inline constexpr std::size_t world_settlement_count = 4'096;

/// Everything that people have made of the planet. It follows from the seed alone.
struct PlanetInhabitedRegistry {
  PlanetSocietyRegistry society;
  PlanetSettlementRegistry settlements;
  PlanetCountryRegistry countries;
  PlanetTransportRegistry transport;

  /// Takes seconds on every processor, and logs its progress. With a cache folder, the transport network is read from
  /// there if it was kept for this world, and kept there if not.
  static PlanetInhabitedRegistry generate(std::uint64_t seed, const std::optional<platform::Path>& cache_folder = {});

  bool operator==(const PlanetInhabitedRegistry&) const = default;
};

/// The world of a seed, kept for the life of the process. The first thread to ask generates it while the others wait.
const PlanetInhabitedRegistry& planet_inhabited(std::uint64_t seed);

/// From now on, the worlds that `planet_inhabited` generates keep their transport network in `folder` between runs.
void keep_generated_worlds_in(platform::Path folder);

inline const PlanetInhabitedRegistry& canonical_planet_inhabited() { return planet_inhabited(canonical_world_seed); }

}  // namespace engine::worldgen
