#pragma once

#include <span>
#include <string>
#include <variant>
#include <vector>

#include "planet/tiles.hpp"
#include "roads/network.hpp"
#include "world_collision/scenery.hpp"
#include "worldgen/city/compile.hpp"

namespace engine::worldgen {

/// The regions that the server simulates: one for each tile of this level, with this much around its centre.
inline constexpr std::uint8_t region_tile_level = 12;
inline constexpr float region_detail_radius_m = 20'000.0f;

/// A building, and the settlement that it belongs to.
struct PlanetRegionObject {
  world_objects::WorldObjectInstance instance;
  PlanetSettlementId settlement_id;

  bool operator==(const PlanetRegionObject&) const = default;
};

struct InvalidRegion {
  planet::CoordinateError cause;
};

struct CityExpansion {
  PlanetCityCompileError cause;
};

struct RoadCompilation {
  std::string cause;
};

struct InvalidDetailRadius {};

using PlanetRegionCompileError = std::variant<InvalidRegion, CityExpansion, RoadCompilation, InvalidDetailRadius>;

std::string describe(const PlanetRegionCompileError& error);

template <class T>
using RegionResult = Result<T, PlanetRegionCompileError>;

/// Everything that stands still around one tile, in one local frame. It is the same for any number of workers.
struct CompiledPlanetRegion {
  std::vector<CompiledPlanetCity> cities;
  roads::RoadNetwork road_network;  ///< the streets city by city, and then the roads between cities
  std::vector<PlanetRegionObject> objects;
  std::vector<PlanetTransportLinkId> transport_link_ids;  ///< ascending
  world_collision::WorldObjectCollisionIndex collision_index;
  planet::PlanetLocalFrame frame;
  planet::PlanetTileId tile;
  float detail_radius_m = 0.0f;

  /// In the frame at the tile's centre.
  static RegionResult<CompiledPlanetRegion> compile(const planet::PlanetTileId& tile, float detail_radius_m,
                                                    const PlanetInhabitedRegistry& world);

  /// In any frame nearby. What lies in range is still measured from the tile's centre.
  static RegionResult<CompiledPlanetRegion> compile_in_frame(const planet::PlanetTileId& tile, float detail_radius_m,
                                                             const PlanetInhabitedRegistry& world,
                                                             const planet::PlanetLocalFrame& frame);

  /// For queries in this region's frame against its own objects and those of the bases.
  world_collision::WorldObjectContext object_context(std::span<const world_collision::AnchoredScenery> bases) const {
    return {bases, {&collision_index, 1}, frame};
  }
};

}  // namespace engine::worldgen
