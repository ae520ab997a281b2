#pragma once

#include <array>
#include <cstdint>
#include <optional>
#include <span>
#include <vector>

#include "parts/cell.hpp"
#include "world_collision/triangle.hpp"

namespace engine::vehicle {

/// The solid of one part, in the simulation frame.
struct VehicleCollisionShape {
  std::vector<glm::vec3> points;
  std::vector<std::array<std::uint32_t, 3>> triangles;  ///< counter-clockwise from outside
  std::uint32_t body = 0;
  parts::Cell block;
  Aabb bounds;
};

/// Where a part reaches into the static world. Moving it along the normal by the depth takes that point out.
struct StaticShapeContact {
  std::uint32_t body = 0;
  parts::Cell block;
  glm::vec3 point;  ///< on the triangle
  glm::vec3 normal;
  float depth = 0.0f;
  world_collision::CollisionSurface surface = world_collision::CollisionSurface::Terrain;
};

/// The box with its top raised to where it was before it fell.
inline Aabb before_descent(const Aabb& box, float descent_m) {
  return {box.min, box.max + glm::vec3(0.0f, descent_m, 0.0f)};
}

/// The point that lies deepest behind a triangle, and the last of equals.
///
/// Open ground is solid all the way down, so it also catches a shape that has sunk wholly below it within the last
/// `descent_m`. A face of a structure or of scenery counts only for a shape that reaches through it, and only at the
/// points for which no other such face lies nearer: a point is never pushed out further than it has gone in.
std::optional<StaticShapeContact> deepest_static_contact_for_shape(
    const VehicleCollisionShape& shape, std::span<const world_collision::CollisionTriangle> triangles,
    float descent_m = 0.0f);

}  // namespace engine::vehicle
