#include "world_collision/scenery_queries.hpp"

#include "support/rect.hpp"
#include "world_collision/capsule.hpp"

namespace engine::world_collision {
namespace {

using planet::PlanetLocalFrame;

/// The triangles that a ray or a capsule is tested against come from a box this much larger than it is.
constexpr float gathering_margin_m = 0.01f;

/// One box, and the list that takes what it finds.
struct Gathering {
  const Aabb& box;
  std::vector<CollisionTriangle>& triangles;
  Extent extent = Extent::of(box);
  float radius_m = xz(box).half_diagonal();

  /// `area` is the box in the frame of the object's owner, and `to_query` leads out of that frame.
  template <class ToQuery>
  void add(const PlacedObject& object, const Extent& area, const ToQuery& to_query) const {
    if (glm::distance(xz(to_query(object.position())), xz(extent.centre)) > object.reach_m() + radius_m) return;
    object.for_each_triangle_near(area, [&](const glm::vec3& a, const glm::vec3& b, const glm::vec3& c) {
      const CollisionTriangle triangle{to_query(a), to_query(b), to_query(c), CollisionSurface::WorldObject};
      if (triangle.bounds().overlaps(box)) triangles.push_back(triangle);
    });
  }

  void add(const AnchoredScenery& base, const PlanetLocalFrame& frame) const {
    if (base.objects.empty()) return;
    const glm::vec3 centre = base.frame.fixed_to_local_f32(frame.local_f32_to_fixed(extent.centre));
    if (Extent::of(base.bounds).misses({centre, glm::vec3(glm::length(extent.half_size))})) return;

    const glm::dmat3 base_axes(base.frame.east, base.frame.up, base.frame.north);
    const glm::mat3 turn(glm::transpose(base_axes) * glm::dmat3(frame.east, frame.up, frame.north));
    const Extent area{centre, extent.turned_half_size(turn)};
    const auto to_query = [&](const glm::vec3& point) {
      return frame.fixed_to_local_f32(base.frame.local_f32_to_fixed(point));
    };
    for (const PlacedObject& object : base.objects) add(object, area, to_query);
  }

  void add(const WorldObjectCollisionIndex& region) const {
    thread_local std::vector<std::uint32_t> scratch;
    for (const std::uint32_t number : region.query(xz(extent.centre), radius_m, scratch)) {
      add(region.object(number), extent, std::identity());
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
  const Gathering gathering{box, triangles};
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
