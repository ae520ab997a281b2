#pragma once

#include <optional>
#include <span>
#include <vector>

#include "planet/local_frame.hpp"
#include "support/spatial_index.hpp"
#include "world_collision/placed_object.hpp"

// Placed world objects, prepared once by their owner. Those whose id the catalog lacks take no part in anything.
namespace engine::world_collision {

/// The objects of a region, in the region's frame, on a grid of 128 m cells.
class WorldObjectCollisionIndex {
 public:
  /// Objects are numbered in the order in which they are added.
  void add(const world_objects::WorldObjectInstance& instance);

  /// The numbers of the objects that reach into a cell within `radius` of the point, ascending. The answer may lie in
  /// `scratch`.
  std::span<const std::uint32_t> query(const glm::vec2& point, float radius,
                                       std::vector<std::uint32_t>& scratch) const {
    return cells_.aabb(Rect::around(point, radius), scratch);
  }

  /// An object that a query has found.
  const PlacedObject& object(std::uint32_t number) const { return *objects_[number]; }

 private:
  std::vector<std::optional<PlacedObject>> objects_;
  SpatialIndex cells_{128.0f};
};

/// A few objects in the tangent frame of a place of their own, as those of a base are.
struct AnchoredScenery {
  planet::PlanetLocalFrame frame;
  std::vector<PlacedObject> objects;
  float radius_m = 0.0f;  ///< of a sphere about the origin that holds them all

  /// Empty when the position has no frame.
  static AnchoredScenery at(const planet::PlanetFixedPosition& position,
                            std::span<const world_objects::WorldObjectInstance> instances);
};

/// The scenery that a query runs over, in this order.
struct WorldObjectContext {
  std::span<const AnchoredScenery> bases;
  std::span<const WorldObjectCollisionIndex> regions;  ///< their objects lie in `frame`
  planet::PlanetLocalFrame frame;                      ///< of the query and its answer
};

}  // namespace engine::world_collision
