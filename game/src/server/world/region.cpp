/*
 * Maps planetary positions to region tiles and builds the local frames that simulation runs in. A
 * region starts at revision 0 and is replaced by a successor when a point leaves its tile.
 * Conversions that can fail go through `must`, since the positions here are expected to be valid.
 */
#include "server/world/region.hpp"

namespace game::server {
namespace {

planet::PlanetTileId region_tile_at(const planet::PlanetFixedPosition& position) {
  const planet::GeodeticCoord coord = must(position.to_geodetic(), "simulation position must be geodetic");
  return must(planet::PlanetTileId::from_geodetic(coord, region_tile_level),
              "simulation position must map to a planet tile");
}

SimulationRegion region_of(const planet::PlanetTileId& tile, std::uint64_t revision) {
  // The frame comes from the tile's centre and not from the position, so everything in one tile
  // shares the same coordinates.
  const auto frame = planet::PlanetLocalFrame::from_geodetic(tile.center_geodetic());
  return {tile, must(frame, "planet tile center must define a local frame"), revision};
}

}  // namespace

SimulationRegion SimulationRegion::for_position(const planet::PlanetFixedPosition& position) {
  return region_of(region_tile_at(position), 0);
}

std::optional<SimulationRegion> SimulationRegion::successor_at(const glm::vec3& local_m) const {
  // The point must be given in this region's own frame, or it will be placed in the wrong tile.
  const planet::PlanetTileId reached = region_tile_at(frame.local_f32_to_fixed(local_m));
  if (reached == tile) return std::nullopt;
  // Saturating, so a revision at its maximum stays there and does not wrap round to 0.
  return region_of(reached, saturating_add(revision, 1));
}

// Unlike a region's frame, this one is centred on the position itself.
planet::PlanetLocalFrame tangent_frame_at(const planet::PlanetFixedPosition& position) {
  return must(planet::PlanetLocalFrame::at(position), "simulation region anchor must be a valid planetary position");
}

planet::GeodeticCoord place_of(const planet::PlanetFixedPosition& position) {
  return must(position.to_geodetic(), "authoritative position must be geodetic");
}

double surface_distance_m(const planet::GeodeticCoord& a, const planet::GeodeticCoord& b) {
  return must(planet::great_circle_distance_m(a, b),
              "authoritative positions must have a finite great-circle distance");
}

}  // namespace game::server
