#pragma once

#include "vehicle/ground.hpp"
#include "vehicle/simulation.hpp"

namespace engine::vehicle {

/// Finds the contacts of one body while it is being pushed about, without being turned.
///
/// It answers as if every part had asked the world for itself. But it asks once, with a margin, and keeps only the
/// parts that come near a triangle; that serves until the body has used the margin up. A thread has one at a time.
class BodyContacts {
 public:
  /// `descent_m` is how far the body fell in this tick.
  BodyContacts(const VehicleAssemblySimulation& simulation, std::uint32_t body, const Ground& ground, float descent_m);

  /// The deepest contact of each part that has one, in the parts' order. Good until the next call.
  std::span<const StaticShapeContact> find();

 private:
  struct Buffers;

  /// `scenery` holds `terrain`, and the way that the body has come.
  void collect_triangles(const Aabb& terrain, const Aabb& scenery, Ground::Triangles& triangles) const;
  void gather();
  void mark_parts_near(const world_collision::CollisionTriangle& triangle, const glm::mat3& turn);
  std::optional<StaticShapeContact> contact_of(const PartCollider& part, const ShapeMotion& motion);

  const VehicleAssemblySimulation& simulation_;
  const RigidBodyState& body_;
  const BodyColliders& colliders_;
  const Ground& ground_;
  float descent_m_;
  std::optional<Pose> start_;  ///< of the body, when this tick's step began
  Buffers& buffers_;
  glm::vec3 gathered_at_;
  bool is_at_walled_road_ = false;
};

}  // namespace engine::vehicle
