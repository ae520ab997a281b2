#include "vehicle/collision_shape.hpp"

#include <algorithm>

namespace engine::vehicle {
namespace {

using world_collision::CollisionSurface;
using world_collision::CollisionTriangle;

constexpr float tolerance = 1e-5f;

bool is_open_ground(CollisionSurface surface) {
  return surface == CollisionSurface::Terrain || surface == CollisionSurface::RoadSurface;
}

/// For a point in the triangle's plane.
bool contains(const CollisionTriangle& triangle, const glm::vec3& normal, const glm::vec3& point) {
  const auto is_inside = [&](const glm::vec3& from, const glm::vec3& to) {
    return glm::dot(glm::cross(to - from, point - from), normal) >= -tolerance;
  };
  return is_inside(triangle.a, triangle.b) && is_inside(triangle.b, triangle.c) && is_inside(triangle.c, triangle.a);
}

}  // namespace

std::optional<StaticShapeContact> deepest_static_contact_for_shape(const VehicleCollisionShape& shape,
                                                                   std::span<const CollisionTriangle> triangles,
                                                                   float descent_m) {
  const Aabb swept = before_descent(shape.bounds, descent_m);
  std::optional<StaticShapeContact> deepest;
  for (const CollisionTriangle& triangle : triangles) {
    const bool is_ground = is_open_ground(triangle.surface);
    if (!triangle.bounds().overlaps(is_ground ? swept : shape.bounds)) continue;

    const glm::vec3 normal = triangle.normal();
    const auto depth_of = [&](const glm::vec3& point) { return -glm::dot(point - triangle.a, normal); };
    const auto is_behind = [&](const glm::vec3& point) { return depth_of(point) > tolerance; };
    if (!is_ground && std::ranges::all_of(shape.points, is_behind)) continue;

    for (const glm::vec3& point : shape.points) {
      const float depth = depth_of(point);
      if (depth <= tolerance || (deepest && depth < deepest->depth)) continue;
      const glm::vec3 on_plane = point + depth * normal;
      if (contains(triangle, normal, on_plane))
        deepest = {shape.body, shape.block, on_plane, normal, depth, triangle.surface};
    }
  }
  return deepest;
}

}  // namespace engine::vehicle
