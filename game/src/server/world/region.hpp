#pragma once

#include <cstdint>
#include <optional>

#include "planet/frame_change.hpp"
#include "planet/tiles.hpp"
#include "server/persistence/engine_names.hpp"
#include "worldgen/region/region.hpp"

namespace game::server {

using planet::FrameChange;
using worldgen::region_tile_level;

/// The frame at the centre of the tile that something is in. A tile is at most about 3 km across, which keeps
/// single-precision coordinates exact to a fraction of a millimetre anywhere on the planet.
struct SimulationRegion {
  planet::PlanetTileId tile;
  planet::PlanetLocalFrame frame;
  std::uint64_t revision = 0;  ///< how often its owner has changed region

  static SimulationRegion for_position(const planet::PlanetFixedPosition& position);

  /// The next revision of the region, if a local point has left its tile.
  std::optional<SimulationRegion> successor_at(const glm::vec3& local_m) const;
};

/// The tangent frame at a place that something of the game is at.
planet::PlanetLocalFrame tangent_frame_at(const planet::PlanetFixedPosition& position);

planet::GeodeticCoord place_of(const planet::PlanetFixedPosition& position);

/// Along the sphere, whatever the altitudes.
double surface_distance_m(const planet::GeodeticCoord& a, const planet::GeodeticCoord& b);

inline double surface_distance_m(const planet::PlanetFixedPosition& a, const planet::PlanetFixedPosition& b) {
  return surface_distance_m(place_of(a), place_of(b));
}

inline double straight_distance_m(const planet::PlanetFixedPosition& a, const planet::PlanetFixedPosition& b) {
  return glm::distance(a.vector(), b.vector());
}

}  // namespace game::server
