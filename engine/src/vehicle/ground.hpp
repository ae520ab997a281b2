#pragma once

#include <optional>
#include <vector>

#include "roads/network.hpp"
#include "world_collision/scenery.hpp"
#include "world_collision/triangle.hpp"

namespace engine::vehicle {

/// The solid world around a vehicle, in its simulation frame.
class Ground {
 public:
  using Triangles = std::vector<world_collision::CollisionTriangle>;

  virtual ~Ground() = default;

  virtual std::optional<world_collision::StaticRayHit> raycast_down(const glm::vec3& origin,
                                                                    float max_distance_m) const = 0;

  /// Appends at least the terrain and road triangles that overlap the box.
  virtual void add_terrain(const Aabb& box, Triangles& triangles) const = 0;

  /// Likewise those of placed objects.
  virtual void add_scenery(const Aabb& box, Triangles& triangles) const = 0;
};

/// The planet's terrain with the roads and the scenery of a region, all in the context's frame. It owns none of them.
class RegionGround final : public Ground {
 public:
  /// `roads` may be null.
  RegionGround(const world_collision::WorldObjectContext& scenery, const roads::RoadNetwork* roads)
      : scenery_(scenery), roads_(roads) {}

  std::optional<world_collision::StaticRayHit> raycast_down(const glm::vec3& origin,
                                                            float max_distance_m) const override;
  void add_terrain(const Aabb& box, Triangles& triangles) const override;
  void add_scenery(const Aabb& box, Triangles& triangles) const override;

 private:
  world_collision::WorldObjectContext scenery_;
  const roads::RoadNetwork* roads_;
};

}  // namespace engine::vehicle
