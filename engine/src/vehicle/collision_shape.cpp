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

float depth_behind(const CollisionTriangle& triangle, const glm::vec3& normal, const glm::vec3& point) {
  return -glm::dot(point - triangle.a, normal);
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

/// The search for one shape's deepest contact. Open ground is met at once; faces of structures and scenery are
/// gathered first, since a point counts only behind the face of them that lies nearest to it.
class ContactSearch {
 public:
  explicit ContactSearch(const VehicleCollisionShape& shape) : shape_(shape) { obstacles_.clear(); }

  void meet_ground(const CollisionTriangle& triangle, const glm::vec3& normal, std::size_t face) {
    for (std::size_t index = 0; index < shape_.points.size(); ++index) {
      const float depth = depth_behind(triangle, normal, shape_.points[index]);
      if (depth <= tolerance || (deepest_ && depth < deepest_->depth)) continue;
      const glm::vec3 on_plane = shape_.points[index] + depth * normal;
      if (!contains(triangle, normal, on_plane)) continue;
      deepest_ = {shape_.body, shape_.block, on_plane, normal, depth, triangle.surface};
      deepest_order_ = order_of(face, index);
    }
  }

  void meet_obstacle(const CollisionTriangle& triangle, const glm::vec3& normal, std::size_t face) {
    if (!std::exchange(has_met_obstacle_, true)) nearest_face_m_.assign(shape_.points.size(), infinity<float>);
    for (std::size_t index = 0; index < shape_.points.size(); ++index) {
      const float depth = depth_behind(triangle, normal, shape_.points[index]);
      // A point that lies on a face is at it, though that is no contact.
      if (depth <= -tolerance) continue;
      const glm::vec3 on_plane = shape_.points[index] + depth * normal;
      if (!contains(triangle, normal, on_plane)) continue;
      float& nearest_m = nearest_face_m_[index];
      nearest_m = std::min(nearest_m, std::max(depth, 0.0f));
      if (depth > tolerance) {
        obstacles_.push_back(
            {{shape_.body, shape_.block, on_plane, normal, depth, triangle.surface}, index, order_of(face, index)});
      }
    }
  }

  /// A point inside a thin panel lies deep behind the panel's edges too. It has entered only as far as the face
  /// nearest to it, and it leaves through that one: a push along any other would throw it out of the side.
  std::optional<StaticShapeContact> deepest() {
    for (const Candidate& candidate : obstacles_) {
      const float depth = candidate.contact.depth;
      if (depth > nearest_face_m_[candidate.point] + tolerance) continue;
      if (deepest_ && (depth < deepest_->depth || (depth == deepest_->depth && candidate.order < deepest_order_)))
        continue;
      deepest_ = candidate.contact;
      deepest_order_ = candidate.order;
    }
    return deepest_;
  }

 private:
  std::size_t order_of(std::size_t face, std::size_t point) const { return face * shape_.points.size() + point; }

  const VehicleCollisionShape& shape_;
  std::optional<StaticShapeContact> deepest_;
  std::size_t deepest_order_ = 0;
  bool has_met_obstacle_ = false;
  // Kept by each thread from one search to the next, so that the tick allocates nothing here.
  static thread_local std::vector<Candidate> obstacles_;
  static thread_local std::vector<float> nearest_face_m_;  ///< by point
};

thread_local std::vector<Candidate> ContactSearch::obstacles_;
thread_local std::vector<float> ContactSearch::nearest_face_m_;

}  // namespace

std::optional<StaticShapeContact> deepest_static_contact_for_shape(const VehicleCollisionShape& shape,
                                                                   std::span<const CollisionTriangle> triangles,
                                                                   float descent_m) {
  const Aabb swept = before_descent(shape.bounds, descent_m);
  ContactSearch search(shape);
  for (std::size_t face = 0; face < triangles.size(); ++face) {
    const CollisionTriangle& triangle = triangles[face];
    const bool is_ground = is_open_ground(triangle.surface);
    if (!triangle.bounds().overlaps(is_ground ? swept : shape.bounds)) continue;

    const glm::vec3 normal = triangle.normal();
    if (is_ground) {
      search.meet_ground(triangle, normal, face);
      continue;
    }
    const auto is_behind = [&](const glm::vec3& point) { return depth_behind(triangle, normal, point) > tolerance; };
    if (!std::ranges::all_of(shape.points, is_behind)) search.meet_obstacle(triangle, normal, face);
  }
  return search.deepest();
}

}  // namespace engine::vehicle
