#include "world_collision/scenery_queries.hpp"

#include "support/rect.hpp"
#include "world_collision/capsule.hpp"

namespace engine::world_collision {
namespace {

using planet::PlanetLocalFrame;

/// The triangles that a ray or a capsule is tested against come from a box this much larger than it is.
constexpr float gathering_margin_m = 0.01f;

/// Bounds round differently from the vertices that they hold, so culling by them leaves this much room.
constexpr float culling_slack_m = 0.05f;

/// One box, and the list that takes what it finds.
struct Gathering {
  Aabb box;
  std::vector<CollisionTriangle>& triangles;
  Extent area = Extent::of(box.grown_by(culling_slack_m));
  glm::vec2 centre = xz(box).centre();
  float radius_m = xz(box).half_diagonal();

  /// `to_query` takes points out of the frame of the object's owner, and `turn` does the same for directions.
  template <class ToQuery>
  void add(const PlacedObject& object, const glm::mat3& turn, const ToQuery& to_query) const {
    const glm::vec3 anchor = to_query(object.position());
    if (glm::distance(xz(anchor), centre) > object.reach_m() + radius_m) return;
    const glm::mat3 transform = turn * object.transform();
    if (object.solid().extent.placed(transform, anchor).misses(area)) return;

    // A convex piece is numbered by the place of its first face in the list, which no other piece shares.
    thread_local std::vector<std::uint32_t> solid_of_piece;
    solid_of_piece.assign(object.solid().piece_count, 0);
    for (const auto& [extent, corners, piece] : object.solid().faces) {
      if (extent.placed(transform, anchor).misses(area)) continue;
      CollisionTriangle triangle{to_query(object.place(corners[0])), to_query(object.place(corners[1])),
                                 to_query(object.place(corners[2])), CollisionSurface::WorldObject};
      if (!triangle.bounds().overlaps(box)) continue;
      if (piece != ObjectSolid::no_piece) {
        std::uint32_t& solid = solid_of_piece[piece];
        if (solid == 0) solid = saturating_cast<std::uint32_t>(triangles.size() + 1);
        triangle.solid = solid;
      }
      triangles.push_back(triangle);
    }
  }

  void add(const AnchoredScenery& base, const PlanetLocalFrame& frame) const {
    const glm::vec3 origin = frame.fixed_to_local_f32(base.frame.origin);
    if (area.misses({origin, glm::vec3(base.radius_m)})) return;

    const glm::dmat3 query_axes(frame.east, frame.up, frame.north);
    const glm::mat3 turn(glm::transpose(query_axes) * glm::dmat3(base.frame.east, base.frame.up, base.frame.north));
    const auto to_query = [&](const glm::vec3& point) {
      return frame.fixed_to_local_f32(base.frame.local_f32_to_fixed(point));
    };
    for (const PlacedObject& object : base.objects) add(object, turn, to_query);
  }

  void add(const WorldObjectCollisionIndex& region) const {
    thread_local std::vector<std::uint32_t> scratch;
    for (const std::uint32_t number : region.query(centre, radius_m, scratch)) {
      add(region.object(number), glm::mat3(1.0f), std::identity());
    }
  }
};

/// Good until this thread fetches again.
std::span<const CollisionTriangle> fetch_around(const WorldObjectContext& context, const Aabb& box) {
  thread_local std::vector<CollisionTriangle> triangles;
  triangles.clear();
  collision_triangles_in_aabb(context, box.grown_by(gathering_margin_m), triangles);
  return triangles;
}

}  // namespace

void collision_triangles_in_aabb(const WorldObjectContext& context, const Aabb& box,
                                 std::vector<CollisionTriangle>& triangles) {
  if (!is_proper(box)) return;
  const Gathering gathering{within_query_limit(box), triangles};
  for (const AnchoredScenery& base : context.bases) gathering.add(base, context.frame);
  for (const WorldObjectCollisionIndex& region : context.regions) gathering.add(region);
}

std::optional<StaticRayHit> raycast_down(const WorldObjectContext& context, const glm::vec3& origin,
                                         float max_distance) {
  if (!is_proper_ray(origin, max_distance)) return std::nullopt;
  const Aabb shaft{origin - glm::vec3(0.0f, max_distance, 0.0f), origin};
  return raycast_down_in_triangles(fetch_around(context, shaft), origin, ray_tolerance_m, max_distance);
}

glm::vec3 resolve_character_position(const WorldObjectContext& context, const glm::vec3& from,
                                     const glm::vec3& position, float radius, float half_height) {
  Capsule capsule{position, radius, half_height};
  for (int pass = 0; pass < push_out_passes; ++pass) {
    glm::vec3 longest;
    for (const CollisionTriangle& triangle : fetch_around(context, capsule.bounds())) {
      const glm::vec3 push = push_out_of_triangle(capsule, {from, position}, triangle);
      if (length_squared(push) > length_squared(longest)) longest = push;
    }
    if (longest == glm::vec3()) break;
    capsule.centre += longest;
  }
  return capsule.centre;
}

}  // namespace engine::world_collision
