/*
 * Answers queries about solid ground by asking the planet's terrain with its roads and the placed
 * scenery separately, then picking the nearer ray hit or appending to the caller's triangles.
 */
#include "vehicle/ground.hpp"

#include "world_collision/scenery_queries.hpp"
#include "world_collision/terrain.hpp"

namespace engine::vehicle {

std::optional<world_collision::StaticRayHit> RegionGround::raycast_down(const glm::vec3& origin,
                                                                        float max_distance_m) const {
  const auto on_terrain =
      world_collision::raycast_down_in_planet_region(scenery_.frame, roads_, origin, max_distance_m);
  const auto on_scenery = world_collision::raycast_down(scenery_, origin, max_distance_m);
  // Terrain wins a tie. With terrain 4 m down and a roof 3 m down, the roof is returned; if both
  // miss, so does the result.
  return on_scenery && (!on_terrain || on_scenery->distance < on_terrain->distance) ? on_scenery : on_terrain;
}

void RegionGround::add_terrain(const Aabb& box, Triangles& triangles) const {
  world_collision::planet_triangles_for_aabb(scenery_.frame, roads_, box, triangles);
}

void RegionGround::add_scenery(const Aabb& box, Triangles& triangles) const {
  world_collision::collision_triangles_in_aabb(scenery_, box, triangles);
}

}  // namespace engine::vehicle
