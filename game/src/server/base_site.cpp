/*
 * Generates a world's bases once, then searches for the clear ground beside each through the pool,
 * pairing both by index.
 */
#include "server/base_site.hpp"

#include "support/pool.hpp"
#include "worldgen/bases/placement.hpp"

namespace game::server {

std::vector<BaseSite> place_bases(const worldgen::PlanetInhabitedRegistry& world) {
  const std::vector<worldgen::BaseDefinition> bases = worldgen::generate_bases_from_registry(world);
  return pool::map(bases.size(), [&](std::size_t index) {
    return BaseSite{bases[index], worldgen::find_clear_ground(bases[index], world)};
  });
}

}  // namespace game::server
