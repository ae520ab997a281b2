#pragma once

#include <array>
#include <cstdint>
#include <optional>
#include <span>
#include <vector>

#include "parts/cell.hpp"
#include "vehicle/rigid_body.hpp"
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

/// How a shape has moved in this tick: it takes each of its points back to where the tick's step began.
struct ShapeMotion {
  glm::mat3 turn{1.0f};
  glm::vec3 shift{0.0f};

  /// Of a body that has gone from `start` to `now`.
  static ShapeMotion between(const Pose& start, const Pose& now);

  glm::vec3 start_of(const glm::vec3& point) const { return turn * point + shift; }
};

/// A box around where the shape's points were when the tick's step began.
Aabb bounds_at_start(const VehicleCollisionShape& shape, const ShapeMotion& motion);

/// The point that lies deepest behind a triangle, and the last of equals.
///
/// Open ground is solid all the way down, so it also catches a shape that has sunk wholly below it within the last
/// `descent_m`. A face of a structure or of scenery counts only for a shape that reaches through it, and only at the
/// points for which no other such face lies nearer: a point is never pushed out further than it has gone in. Nor does
/// a point count behind a solid while it lies in front of one of that solid's faces. A point that has come further in
/// this tick than a panel is thick may have skipped a face, so for such a point its path from where it was counts: it
/// leaves a solid through the face it entered by.
std::optional<StaticShapeContact> deepest_static_contact_for_shape(
    const VehicleCollisionShape& shape, std::span<const world_collision::CollisionTriangle> triangles,
    float descent_m = 0.0f, const ShapeMotion& motion = {});

}  // namespace engine::vehicle
