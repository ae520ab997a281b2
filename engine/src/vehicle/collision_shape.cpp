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

/// A point behind a face of a structure or of scenery, found in the order of the faces and then of the points.
struct Candidate {
  StaticShapeContact contact;
  std::size_t point;
  std::size_t order;
};

/// The candidates of one shape, with the shallowest face behind which each point lies.
struct ObstacleCandidates {
  std::vector<Candidate> found;
  std::vector<float> nearest_face_m;  ///< by point
};

}  // namespace

std::optional<StaticShapeContact> deepest_static_contact_for_shape(const VehicleCollisionShape& shape,
                                                                   std::span<const CollisionTriangle> triangles,
                                                                   float descent_m) {
  const Aabb swept = before_descent(shape.bounds, descent_m);
  std::optional<StaticShapeContact> deepest;
  std::size_t deepest_order = 0;
  thread_local ObstacleCandidates obstacles;
  obstacles.found.clear();
  bool has_met_obstacle = false;

  for (std::size_t face = 0; face < triangles.size(); ++face) {
    const CollisionTriangle& triangle = triangles[face];
    const bool is_ground = is_open_ground(triangle.surface);
    if (!triangle.bounds().overlaps(is_ground ? swept : shape.bounds)) continue;

    const glm::vec3 normal = triangle.normal();
    const auto depth_of = [&](const glm::vec3& point) { return -glm::dot(point - triangle.a, normal); };
    const auto is_behind = [&](const glm::vec3& point) { return depth_of(point) > tolerance; };
    if (!is_ground && std::ranges::all_of(shape.points, is_behind)) continue;
    if (!is_ground && !std::exchange(has_met_obstacle, true))
      obstacles.nearest_face_m.assign(shape.points.size(), infinity<float>);

    for (std::size_t index = 0; index < shape.points.size(); ++index) {
      const std::size_t order = face * shape.points.size() + index;
      const glm::vec3& point = shape.points[index];
      const float depth = depth_of(point);
      if (is_ground) {
        if (depth <= tolerance || (deepest && depth < deepest->depth)) continue;
        const glm::vec3 on_plane = point + depth * normal;
        if (!contains(triangle, normal, on_plane)) continue;
        deepest = {shape.body, shape.block, on_plane, normal, depth, triangle.surface};
        deepest_order = order;
        continue;
      }

      // A point that lies on a face is at it, though that is no contact.
      if (depth <= -tolerance) continue;
      const glm::vec3 on_plane = point + depth * normal;
      if (!contains(triangle, normal, on_plane)) continue;
      float& nearest_m = obstacles.nearest_face_m[index];
      nearest_m = std::min(nearest_m, std::max(depth, 0.0f));
      if (depth > tolerance)
        obstacles.found.push_back({{shape.body, shape.block, on_plane, normal, depth, triangle.surface}, index, order});
    }
  }

  // A point inside a thin panel lies deep behind the panel's edges too. It has entered only as far as the face
  // nearest to it, and it leaves through that one: a push along any other would throw it out of the side.
  for (const Candidate& candidate : obstacles.found) {
    const float depth = candidate.contact.depth;
    if (depth > obstacles.nearest_face_m[candidate.point] + tolerance) continue;
    if (deepest && (depth < deepest->depth || (depth == deepest->depth && candidate.order < deepest_order))) continue;
    deepest = candidate.contact;
    deepest_order = candidate.order;
  }
  return deepest;
}

}  // namespace engine::vehicle
