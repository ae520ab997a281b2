#pragma once

#include <cstdint>
#include <optional>
#include <span>

#include "support/vectors.hpp"

namespace engine::world_collision {

/// What a static triangle belongs to. The two kinds of span are bridges and walled roads.
enum class CollisionSurface : std::uint8_t { Terrain, RoadSurface, RoadSpanKind1, RoadSpanKind2, WorldObject };

/// A face of the static world, in the local frame of the query that found it.
struct CollisionTriangle {
  glm::vec3 a, b, c;
  CollisionSurface surface = CollisionSurface::Terrain;
  /// Faces with the same number bound one convex solid, such as a box of a placed object; the number holds within one
  /// list of triangles. 0 for a face that bounds nothing known: the ground, the roads, a mesh that is not convex.
  std::uint32_t solid = 0;

  /// Of unit length and pointing out of the solid, or zero for a triangle without area.
  glm::vec3 normal() const { return normalize_or_zero(glm::cross(b - a, c - a)); }
  Aabb bounds() const { return {glm::min(glm::min(a, b), c), glm::max(glm::max(a, b), c)}; }

  bool operator==(const CollisionTriangle&) const = default;
};

using StaticCollisionTriangle = CollisionTriangle;

/// What lies straight below a point.
struct StaticRayHit {
  glm::vec3 point;
  glm::vec3 normal;  ///< the triangle's own, even where that points down
  float distance = 0.0f;
  CollisionSurface surface = CollisionSurface::Terrain;
};

/// Where a sphere cuts into a triangle.
struct StaticSphereContact {
  glm::vec3 point;
  glm::vec3 normal;  ///< the way out for the sphere
  float depth = 0.0f;
  CollisionSurface surface = CollisionSurface::Terrain;
};

/// A surface this far above the start of a ray still counts as below it.
inline constexpr float ray_tolerance_m = 0.001f;

/// A ray along an edge hits the triangles on both sides, thanks to this much slack in its barycentric coordinates.
inline constexpr float edge_tolerance = 1e-5f;

/// Below this a determinant means that a triangle is seen edge-on.
inline constexpr float least_determinant = 1e-7f;

/// A point this near to a triangle lies on it, and gives no direction away from it.
inline constexpr float touching_distance_m = 1e-5f;

/// Whether a downward ray starts somewhere and has a length.
inline bool is_proper_ray(const glm::vec3& origin, float max_distance) {
  return is_finite(origin) && std::isfinite(max_distance) && max_distance > 0.0f;
}

/// The nearest hit straight down, and the first of equals. A surface up to `tolerance_m` above the origin counts.
std::optional<StaticRayHit> raycast_down_in_triangles(std::span<const CollisionTriangle> triangles,
                                                      const glm::vec3& origin, float tolerance_m, float max_distance);

glm::vec3 closest_point_on_triangle(const glm::vec3& point, const glm::vec3& a, const glm::vec3& b, const glm::vec3& c);

/// The deepest contact, and the last of equals.
std::optional<StaticSphereContact> deepest_sphere_contact_in_triangles(std::span<const CollisionTriangle> triangles,
                                                                       const glm::vec3& centre, float radius);

}  // namespace engine::world_collision
