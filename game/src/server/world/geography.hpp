#pragma once

#include <vector>

#include "server/session.hpp"
#include "server/world/tile_cache.hpp"
#include "server/world/weather.hpp"
#include "world_collision/scenery.hpp"
#include "worldgen/inhabited.hpp"
#include "worldgen/region/region.hpp"

namespace game::server {

/// The solid world of the places that are in play: terrain, roads, cities and bases.
class Geography {
 public:
  static constexpr std::size_t region_cache_floor = 96;

  Geography(const worldgen::PlanetInhabitedRegistry& inhabited, std::span<const BaseSite> bases);

  void provide(const TileSet& tiles, std::uint64_t tick);

  /// For a region whose tile has been provided.
  const roads::RoadNetwork& roads_of(const SimulationRegion& region) const;
  world_collision::WorldObjectContext scenery_of(const SimulationRegion& region) const;

  std::size_t region_count() const { return regions_.entries().size(); }

 private:
  const worldgen::PlanetInhabitedRegistry* inhabited_;
  std::vector<world_collision::AnchoredScenery> base_scenery_;
  TileCache<worldgen::CompiledPlanetRegion> regions_{region_cache_floor};
};

/// Moves whatever has crossed a tile edge into its new region, then makes sure of the ground and the weather around
/// every player and every frame. The rest of the tick relies on that.
void refresh_simulation_regions(Session& session, Geography& geography, Weather& weather);

/// The region tiles of the players in the game and of the running vehicles.
TileSet active_tiles(const Session& session);

}  // namespace game::server
