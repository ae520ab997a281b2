#include "vehicle/body_contacts.hpp"

namespace engine::vehicle {
namespace {

using world_collision::CollisionTriangle;
using world_collision::Extent;

/// A body may move this far before it asks again. The margin is wider, to allow for rounding.
constexpr float max_drift_m = 0.08f;
constexpr float margin_m = 0.1f;

template <class Kept>
Kept& kept_by_this_thread() {
  thread_local Kept kept;
  return kept;
}

}  // namespace

struct BodyContacts::Buffers {
  Ground::Triangles triangles;
  Ground::Triangles triangles_of_part;
  std::vector<std::uint8_t> is_near;  ///< by part
  std::vector<const PartCollider*> near_parts;
  VehicleCollisionShape shape;
  std::vector<StaticShapeContact> contacts;
};

BodyContacts::BodyContacts(const VehicleAssemblySimulation& simulation, std::uint32_t body, const Ground& ground,
                           float descent_m)
    : simulation_(simulation),
      body_(simulation.bodies[body]),
      colliders_(simulation.colliders[body]),
      ground_(ground),
      descent_m_(descent_m),
      start_(simulation.pose_at_step_start(body)),
      buffers_(kept_by_this_thread<Buffers>()) {
  gather();
}

std::span<const StaticShapeContact> BodyContacts::find() {
  if (glm::distance(body_.position, gathered_at_) > max_drift_m) gather();
  buffers_.contacts.clear();
  const ShapeMotion motion = start_ ? ShapeMotion::between(*start_, {body_.position, body_.rotation}) : ShapeMotion{};
  for (const PartCollider* part : buffers_.near_parts) {
    if (const std::optional<StaticShapeContact> contact = contact_of(*part, motion))
      buffers_.contacts.push_back(*contact);
  }
  return buffers_.contacts;
}

void BodyContacts::collect_triangles(const Aabb& terrain, const Aabb& scenery, Ground::Triangles& triangles) const {
  triangles.clear();
  ground_.add_terrain(before_descent(terrain, descent_m_), triangles);
  ground_.add_scenery(scenery, triangles);
}

void BodyContacts::gather() {
  gathered_at_ = body_.position;
  const Aabb box = colliders_.rigid_bounds(body_).grown_by(margin_m);
  Aabb way = box;
  if (start_) {
    RigidBodyState at_start = body_;
    at_start.position = start_->position;
    at_start.rotation = start_->rotation;
    way.enclose(colliders_.rigid_bounds(at_start).grown_by(margin_m));
  }
  collect_triangles(box, way, buffers_.triangles);
  is_at_walled_road_ = std::ranges::any_of(buffers_.triangles, [](const CollisionTriangle& triangle) {
    return triangle.surface == world_collision::CollisionSurface::RoadSpanKind2;
  });

  buffers_.near_parts.clear();
  if (buffers_.triangles.empty() && colliders_.joints.empty()) return;
  buffers_.is_near.assign(colliders_.parts.size(), false);
  for (const std::size_t joint : colliders_.joints) buffers_.is_near[joint] = true;
  const glm::mat3 turn = glm::mat3_cast(body_.rotation);
  for (const CollisionTriangle& triangle : buffers_.triangles) mark_parts_near(triangle, turn);
  for (std::size_t index = 0; index < colliders_.parts.size(); ++index) {
    if (buffers_.is_near[index]) buffers_.near_parts.push_back(&colliders_.parts[index]);
  }
}

void BodyContacts::mark_parts_near(const CollisionTriangle& triangle, const glm::mat3& turn) {
  // The triangle's plane is taken into the assembly frame, where the parts are boxes along the axes.
  const glm::vec3 origin = body_.position - turn * body_.center_of_mass;
  const glm::vec3 normal = triangle.normal() * turn;
  const glm::vec3 spread = glm::abs(normal);
  const float offset_m = glm::dot((origin - triangle.a) * turn, normal);
  const auto reaches_plane = [&](const Extent& box) {
    return glm::dot(box.centre, normal) - glm::dot(box.half_size, spread) + offset_m < margin_m;
  };
  if (!reaches_plane(Extent::of(colliders_.assembly_bounds))) return;

  const Extent area = Extent::of(triangle.bounds().grown_by(margin_m + descent_m_));
  // A part may have passed through a solid in this tick, so there the way that it has come counts too.
  const bool follows_way = start_ && triangle.solid != 0;
  const glm::mat3 start_turn = follows_way ? glm::mat3_cast(start_->rotation) : turn;
  const glm::vec3 start_origin = follows_way ? start_->position - start_turn * body_.center_of_mass : origin;
  for (std::size_t index = 0; index < colliders_.parts.size(); ++index) {
    const Extent& box = colliders_.parts[index].extent;
    if (!reaches_plane(box)) continue;
    const Extent now = box.placed(turn, origin);
    if (!area.misses(follows_way ? now.enclosing(box.placed(start_turn, start_origin)) : now))
      buffers_.is_near[index] = true;
  }
}

std::optional<StaticShapeContact> BodyContacts::contact_of(const PartCollider& part, const ShapeMotion& motion) {
  VehicleCollisionShape& shape = buffers_.shape;
  part.place(simulation_.graph, simulation_.bodies, shape);
  if (!part.is_joint && !is_at_walled_road_)
    return deepest_static_contact_for_shape(shape, buffers_.triangles, descent_m_, motion);

  // A joint lies half-way to another body, and a slack spring may have let that go anywhere. And whether the terrain
  // over a walled road counts depends on how high the box is that asks for it.
  Aabb way = shape.bounds;
  way.enclose(bounds_at_start(shape, motion));
  collect_triangles(shape.bounds, way, buffers_.triangles_of_part);
  return deepest_static_contact_for_shape(shape, buffers_.triangles_of_part, descent_m_, motion);
}

}  // namespace engine::vehicle
