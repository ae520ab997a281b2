/*
 * Generates the inhabited world of a seed in stages and shares one copy of it across the process.
 * A caller first finds the seed's slot under a brief lock on the map, then holds that slot's own
 * lock while the world is generated or found ready. Once filled, a slot is never replaced, which
 * is why callers may keep the reference they get.
 */
#include "worldgen/inhabited.hpp"

#include <map>
#include <mutex>

#include "support/log.hpp"
#include "support/stopwatch.hpp"
#include "worldgen/transport/compile.hpp"
#include "worldgen/world_cache.hpp"

namespace engine::worldgen {
namespace {

constexpr Logger logger("engine::worldgen::inhabited");

/// A seed's world, with a lock of its own so that generating it holds up nobody who wants another.
struct SharedWorld {
  std::mutex mutex;
  std::optional<PlanetInhabitedRegistry> registry;
};

SharedWorld& shared_world(std::uint64_t seed) {
  static std::mutex mutex;
  // References to a map's elements stay valid as others are added, so a slot can be used after
  // this lock is released. A container that moves its elements would break that.
  static std::map<std::uint64_t, SharedWorld> worlds;
  const std::scoped_lock lock(mutex);
  return worlds[seed];
}

struct CacheFolder {
  std::mutex mutex;
  std::optional<platform::Path> path;
};

CacheFolder& cache_folder() {
  static CacheFolder folder;
  return folder;
}

// Returns a copy, so that the folder's lock is not held while a world is generated.
std::optional<platform::Path> current_cache_folder() {
  CacheFolder& folder = cache_folder();
  const std::scoped_lock lock(folder.mutex);
  return folder.path;
}

}  // namespace

PlanetInhabitedRegistry PlanetInhabitedRegistry::generate(std::uint64_t seed,
                                                          const std::optional<platform::Path>& cache_folder) {
  const Stopwatch total;
  PlanetInhabitedRegistry world;
  logger.info("world metadata: generating inhabited-world substrate");
  world.society = PlanetSocietyRegistry::generate(seed);

  logger.info("world metadata: selecting settlements from carrying capacity");
  // The order of the stages is fixed: settlements are drawn from the society, countries from the
  // settlements, and transport from both.
  world.settlements = PlanetSettlementRegistry::generate_from_society(seed, world_settlement_count, world.society);
  logger.info("world metadata: generated {} settlements in {:.3f}s; assigning countries",
              world.settlements.settlements().size(), total.elapsed_s());

  Stopwatch stage;
  world.countries = PlanetCountryRegistry::generate(seed, world.settlements.settlements());
  logger.info("world metadata: assigned countries in {:.3f}s; compiling transport network", stage.elapsed_s());

  stage = {};
  world.transport = cache_folder ? cached_planet_transport(world.settlements, world.countries, *cache_folder)
                                 : transport::compile_planet_transport(world.settlements, world.countries);
  logger.info("world metadata: compiled {} transport links in {:.3f}s (total {:.3f}s)", world.transport.links.size(),
              stage.elapsed_s(), total.elapsed_s());
  return world;
}

const PlanetInhabitedRegistry& planet_inhabited(std::uint64_t seed) {
  SharedWorld& world = shared_world(seed);
  const std::scoped_lock lock(world.mutex);
  // The folder is read only when a world is generated, so a folder set later has no effect on
  // worlds already made. If generation throws, the slot stays empty and the next caller tries
  // again.
  if (!world.registry) world.registry = PlanetInhabitedRegistry::generate(seed, current_cache_folder());
  return *world.registry;
}

void keep_generated_worlds_in(platform::Path folder) {
  CacheFolder& cache = cache_folder();
  const std::scoped_lock lock(cache.mutex);
  cache.path = std::move(folder);
}

}  // namespace engine::worldgen
