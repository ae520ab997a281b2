#pragma once

#include <algorithm>

#include "world_collision/triangle.hpp"

namespace engine::world_collision {

/// How often a capsule is moved out of its deepest contact before what remains is left for the next tick.
inline constexpr int push_out_passes = 4;

/// An upright capsule, the shape of a character.
struct Capsule {
  glm::vec3 centre;
  float radius = 0.0f;
  float half_height = 0.0f;  ///< from the centre to the top; less than the radius makes a sphere

  glm::vec3 half_axis() const { return {0.0f, std::max(half_height - radius, 0.0f), 0.0f}; }
  Aabb bounds() const { return Aabb{centre - half_axis(), centre + half_axis()}.grown_by(radius); }
};

/// The step that a capsule's centre was asked to take.
struct CapsuleMove {
  glm::vec3 from;
  glm::vec3 to;
};

/// What takes the capsule just clear of the triangle; zero if they do not touch. A capsule that has crossed the
/// triangle's plane since the start of its move is sent back, so thin walls hold.
glm::vec3 push_out_of_triangle(const Capsule& capsule, const CapsuleMove& move, const CollisionTriangle& triangle);

}  // namespace engine::world_collision
