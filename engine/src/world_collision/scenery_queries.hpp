#pragma once

#include <optional>
#include <vector>

#include "world_collision/query_limit.hpp"
#include "world_collision/scenery.hpp"
#include "world_collision/triangle.hpp"

namespace engine::world_collision {

/// Appends the triangles of the objects whose reach meets the box, where their own bounds overlap it.
void collision_triangles_in_aabb(const WorldObjectContext& context, const Aabb& box,
                                 std::vector<CollisionTriangle>& triangles);

/// The nearest object straight below the origin.
std::optional<StaticRayHit> raycast_down(const WorldObjectContext& context, const glm::vec3& origin,
                                         float max_distance);

/// The centre of an upright capsule that has moved to `position`, once it has been pushed out of the objects.
glm::vec3 resolve_character_position(const WorldObjectContext& context, const glm::vec3& from,
                                     const glm::vec3& position, float radius, float half_height);

}  // namespace engine::world_collision
