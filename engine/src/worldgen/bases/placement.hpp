#pragma once

#include <vector>

#include "worldgen/bases/base.hpp"
#include "worldgen/inhabited.hpp"

namespace engine::worldgen {

/// The world's four bases, in the order of their tiers. It surveys every workshop of the planet, so keep the result.
std::vector<BaseDefinition> generate_bases_from_registry(const PlanetInhabitedRegistry& world);

inline std::vector<BaseDefinition> generate_bases(std::uint64_t seed) {
  return generate_bases_from_registry(planet_inhabited(seed));
}

}  // namespace engine::worldgen
