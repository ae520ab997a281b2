/*
 * Caches compiled planet regions by tile and hands out their roads and scenery, and keeps players
 * and frames assigned to the region they are in. A refresh first moves whatever has left its tile,
 * collecting the tiles in use, and then provides ground and weather for them. The lookups rely on
 * that, because they do not compile a region themselves.
 */
#include "server/world/geography.hpp"

#include "support/log.hpp"

namespace game::server {
namespace {

constexpr Logger logger("game::server::region_cache");

}  // namespace

Geography::Geography(const worldgen::PlanetInhabitedRegistry& inhabited, std::span<const BaseSite> bases)
    : inhabited_(&inhabited) {
  for (const BaseSite& base : bases) {
    // Base scenery belongs to no tile: it is anchored once here and joined to the context of
    // whichever region is asked for.
    base_scenery_.push_back(world_collision::AnchoredScenery::at(base.definition.position, base.definition.objects));
  }
}

void Geography::provide(const TileSet& tiles, std::uint64_t tick) {
  // The cache makes missing tiles in parallel, so this function must only read shared state.
  const std::size_t compiled = regions_.provide(tiles, tick, [this](const planet::PlanetTileId& tile) {
    return must(worldgen::CompiledPlanetRegion::compile(tile, worldgen::region_detail_radius_m, *inhabited_),
                "could not compile authoritative planet region");
  });
  if (compiled > 0) logger.info("authoritative geography: compiled {} missing planet regions", compiled);
}

const roads::RoadNetwork& Geography::roads_of(const SimulationRegion& region) const {
  return regions_.at(region.tile).road_network;
}

world_collision::WorldObjectContext Geography::scenery_of(const SimulationRegion& region) const {
  return regions_.at(region.tile).object_context(base_scenery_);
}

void refresh_simulation_regions(Session& session, Geography& geography, Weather& weather) {
  TileSet needed;
  for (auto& [peer, player] : session.players) {
    // A player who is not in the game stays in its region, but its tile is still provided below.
    if (const auto next = player.in_game ? player.region.successor_at(player.body.position) : std::nullopt) {
      player.move_into(*next);
    }
    // Inserted after the move, so that the new tile is the one provided.
    needed.insert(player.region.tile);
  }
  for (auto& [id, frame] : session.frames) {
    if (const auto next = frame.region.successor_at(frame.reference_point_m())) frame.move_into(*next);
    needed.insert(frame.region.tile);
  }
  geography.provide(needed, session.tick);
  weather.provide_around(needed, session.tick);
}

TileSet active_tiles(const Session& session) {
  TileSet tiles;
  for (const auto& [peer, player] : session.players) {
    // Narrower than the set built by the refresh: players outside the game and frames without a
    // simulation keep their ground, but do not count as active.
    if (player.in_game) tiles.insert(player.region.tile);
  }
  for (const auto& [id, frame] : session.frames) {
    if (frame.simulation) tiles.insert(frame.region.tile);
  }
  return tiles;
}

}  // namespace game::server
