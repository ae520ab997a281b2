#pragma once

#include <optional>
#include <vector>

#include "planet/local_frame.hpp"
#include "roads/network.hpp"
#include "world_collision/query_limit.hpp"
#include "world_collision/triangle.hpp"

// The ground of a region: the planet's terrain and the roads on it. `roads` lies in `frame`, and may be null.
namespace engine::world_collision {

/// Appends the terrain triangles at the box's height in every cell that it touches, row by row, and then the road
/// triangles that overlap it. Terrain over a walled road is left out for a box that stays below the road's ceiling.
void planet_triangles_for_aabb(const planet::PlanetLocalFrame& frame, const roads::RoadNetwork* roads, const Aabb& box,
                               std::vector<CollisionTriangle>& triangles);

/// The same triangles in a list of their own.
std::vector<StaticCollisionTriangle> static_collision_triangles_in_planet_region(const planet::PlanetLocalFrame& frame,
                                                                                 const roads::RoadNetwork* roads,
                                                                                 const Aabb& box);

std::optional<StaticRayHit> raycast_down_in_planet_region(const planet::PlanetLocalFrame& frame,
                                                          const roads::RoadNetwork* roads, const glm::vec3& origin,
                                                          float max_distance);

/// The centre of an upright capsule once it has been pushed out of the ground.
glm::vec3 resolve_capsule_in_planet_context(const planet::PlanetLocalFrame& frame, const roads::RoadNetwork* roads,
                                            const glm::vec3& position, float radius, float half_height);

}  // namespace engine::world_collision
