#include "vehicle/collision_shape.hpp"

#include <algorithm>

namespace engine::vehicle {
namespace {

using world_collision::CollisionSurface;
using world_collision::CollisionTriangle;

constexpr float tolerance = 1e-5f;

/// A point that moves no further than this in a tick cannot have passed the middle of a panel 0.1 m thick, so the face
/// nearest to it is the one it came through. The paths of those that move further are followed.
constexpr float max_unfollowed_move_m = 0.05f;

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
  std::uint32_t solid;
};

/// One point of a shape and one solid.
struct PointOfSolid {
  std::size_t point;
  std::uint32_t solid;

  bool operator==(const PointOfSolid&) const = default;
};

/// A followed point that has come into a solid in this tick, and how far along its path it did.
struct Entry {
  Candidate candidate;
  float along;

  PointOfSolid key() const { return {candidate.point, candidate.solid}; }
};

/// A point that has moved far in this tick, and where it was when the step began.
struct FollowedPoint {
  std::size_t point;
  glm::vec3 start;
};

/// The search for one shape's deepest contact. Open ground is met at once; faces of structures and scenery are
/// gathered first, since a point counts only behind the face of them that lies nearest to it, or, if it has moved far,
/// that it came in by.
class ContactSearch {
 public:
  ContactSearch(const VehicleCollisionShape& shape, const ShapeMotion& motion) : shape_(shape), paths_(shape.bounds) {
    obstacles_.clear();
    outside_.clear();
    entries_.clear();
    followed_.clear();
    for (std::size_t index = 0; index < shape.points.size(); ++index) {
      const glm::vec3 start = motion.start_of(shape.points[index]);
      if (length_squared(shape.points[index] - start) > squared(max_unfollowed_move_m)) {
        followed_.push_back({index, start});
        paths_.enclose(start);
      }
    }
  }

  /// A box around the paths of the points that are followed; none without such points.
  std::optional<Aabb> paths() const { return followed_.empty() ? std::nullopt : std::optional(paths_); }

  void meet_ground(const CollisionTriangle& triangle, const glm::vec3& normal, std::size_t face) {
    for (std::size_t index = 0; index < shape_.points.size(); ++index) {
      const float depth = depth_behind(triangle, normal, shape_.points[index]);
      if (depth <= tolerance || (has_deepest_ && depth < deepest_.depth)) continue;
      const glm::vec3 on_plane = shape_.points[index] + depth * normal;
      if (!contains(triangle, normal, on_plane)) continue;
      deepest_ = {shape_.body, shape_.block, on_plane, normal, depth, triangle.surface};
      deepest_order_ = order_of(face, index);
      has_deepest_ = true;
    }
  }

  void meet_obstacle(const CollisionTriangle& triangle, const glm::vec3& normal, std::size_t face) {
    if (!std::exchange(has_met_obstacle_, true)) nearest_face_m_.assign(shape_.points.size(), infinity<float>);
    for (std::size_t index = 0; index < shape_.points.size(); ++index) {
      const float depth = depth_behind(triangle, normal, shape_.points[index]);
      if (depth <= -tolerance) {
        // In front of a face of a solid and over it, the point is outside that solid, whatever else it lies behind.
        if (triangle.solid != 0 && contains(triangle, normal, shape_.points[index] + depth * normal))
          outside_.push_back({index, triangle.solid});
        continue;
      }
      // A point that lies on a face is at it, though that is no contact.
      const glm::vec3 on_plane = shape_.points[index] + depth * normal;
      if (!contains(triangle, normal, on_plane)) continue;
      float& nearest_m = nearest_face_m_[index];
      nearest_m = std::min(nearest_m, std::max(depth, 0.0f));
      if (depth > tolerance) {
        obstacles_.push_back({{shape_.body, shape_.block, on_plane, normal, depth, triangle.surface},
                              index,
                              order_of(face, index),
                              triangle.solid});
      }
    }
  }

  /// Where a followed point's path goes in through a face of a solid, the earliest such face of each solid.
  void follow_paths(const CollisionTriangle& triangle, const glm::vec3& normal, std::size_t face) {
    for (const auto& [index, start] : followed_) {
      const glm::vec3& point = shape_.points[index];
      const float depth = depth_behind(triangle, normal, point);
      const float depth_at_start = depth_behind(triangle, normal, start);
      if (!(depth > tolerance && depth_at_start <= tolerance)) continue;
      const float along = std::max(-depth_at_start, 0.0f) / (depth - depth_at_start);
      if (!contains(triangle, normal, start + along * (point - start))) continue;

      const Candidate candidate{{shape_.body, shape_.block, point + depth * normal, normal, depth, triangle.surface},
                                index,
                                order_of(face, index),
                                triangle.solid};
      const auto earlier = std::ranges::find(entries_, PointOfSolid{index, triangle.solid}, &Entry::key);
      if (earlier == entries_.end()) {
        entries_.push_back({candidate, along});
      } else if (along < earlier->along) {
        *earlier = {candidate, along};
      }
    }
  }

  /// A point inside a thin panel lies deep behind the panel's edges too. It has entered only as far as the face
  /// nearest to it, and it leaves through that one: a push along any other would throw it out of the side.
  std::optional<StaticShapeContact> deepest() {
    for (const Candidate& candidate : obstacles_) {
      if (candidate.contact.depth > nearest_face_m_[candidate.point] + tolerance) continue;
      if (candidate.solid != 0) {
        const PointOfSolid key{candidate.point, candidate.solid};
        if (std::ranges::find(outside_, key) != outside_.end()) continue;
        if (std::ranges::find(entries_, key, &Entry::key) != entries_.end()) continue;
      }
      consider(candidate);
    }
    for (const Entry& entry : entries_) consider(entry.candidate);
    return has_deepest_ ? std::optional(deepest_) : std::nullopt;
  }

 private:
  std::size_t order_of(std::size_t face, std::size_t point) const { return face * shape_.points.size() + point; }

  void consider(const Candidate& candidate) {
    const float depth = candidate.contact.depth;
    if (has_deepest_ && (depth < deepest_.depth || (depth == deepest_.depth && candidate.order < deepest_order_)))
      return;
    deepest_ = candidate.contact;
    deepest_order_ = candidate.order;
    has_deepest_ = true;
  }

  const VehicleCollisionShape& shape_;
  Aabb paths_;
  StaticShapeContact deepest_;
  std::size_t deepest_order_ = 0;
  bool has_deepest_ = false;
  bool has_met_obstacle_ = false;
  // Kept by each thread from one search to the next, so that the tick allocates nothing here.
  static thread_local std::vector<Candidate> obstacles_;
  static thread_local std::vector<float> nearest_face_m_;  ///< by point
  static thread_local std::vector<PointOfSolid> outside_;
  static thread_local std::vector<Entry> entries_;
  static thread_local std::vector<FollowedPoint> followed_;
};

thread_local std::vector<Candidate> ContactSearch::obstacles_;
thread_local std::vector<float> ContactSearch::nearest_face_m_;
thread_local std::vector<PointOfSolid> ContactSearch::outside_;
thread_local std::vector<Entry> ContactSearch::entries_;
thread_local std::vector<FollowedPoint> ContactSearch::followed_;

}  // namespace

ShapeMotion ShapeMotion::between(const Pose& start, const Pose& now) {
  const glm::mat3 turn = glm::mat3_cast(start.rotation * glm::conjugate(now.rotation));
  return {turn, start.position - turn * now.position};
}

Aabb bounds_at_start(const VehicleCollisionShape& shape, const ShapeMotion& motion) {
  Aabb box;
  for (const glm::vec3& point : shape.points) box.enclose(motion.start_of(point));
  return box;
}

std::optional<StaticShapeContact> deepest_static_contact_for_shape(const VehicleCollisionShape& shape,
                                                                   std::span<const CollisionTriangle> triangles,
                                                                   float descent_m, const ShapeMotion& motion) {
  const Aabb swept = before_descent(shape.bounds, descent_m);
  ContactSearch search(shape, motion);
  const std::optional<Aabb> paths = search.paths();
  for (std::size_t face = 0; face < triangles.size(); ++face) {
    const CollisionTriangle& triangle = triangles[face];
    const bool is_ground = is_open_ground(triangle.surface);
    const Aabb bounds = triangle.bounds();
    const bool meets_shape = bounds.overlaps(is_ground ? swept : shape.bounds);
    const bool meets_paths = !is_ground && triangle.solid != 0 && paths && bounds.overlaps(*paths);
    if (!meets_shape && !meets_paths) continue;

    const glm::vec3 normal = triangle.normal();
    if (normal == glm::vec3()) continue;
    if (is_ground) {
      search.meet_ground(triangle, normal, face);
      continue;
    }
    const auto is_behind = [&](const glm::vec3& point) { return depth_behind(triangle, normal, point) > tolerance; };
    if (meets_shape && !std::ranges::all_of(shape.points, is_behind)) search.meet_obstacle(triangle, normal, face);
    if (meets_paths) search.follow_paths(triangle, normal, face);
  }
  return search.deepest();
}

}  // namespace engine::vehicle
