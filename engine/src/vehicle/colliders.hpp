#pragma once

#include <optional>
#include <vector>

#include "vehicle/collision_shape.hpp"
#include "vehicle/graph.hpp"
#include "world_collision/placed_object.hpp"

namespace engine::vehicle {

/// What stays the same about the collision shape of one part.
struct PartCollider {
  /// None for a reservoir volume, a part without a solid, and a block that no body carries.
  static std::optional<PartCollider> of(const ResolvedBlock& block, const VehicleAssemblyGraph& graph);

  /// Sets all of the shape but its triangles.
  void place(const VehicleAssemblyGraph& graph, std::span<const RigidBodyState> bodies,
             VehicleCollisionShape& shape) const;

  world_collision::Extent extent;  ///< in the assembly frame
  Cell block;
  std::uint32_t body;
  bool is_joint;  ///< it collides for its first body, but lies half-way to the second
  glm::vec3 center;
  glm::mat3 axes;  ///< from the geometry's box frame into the assembly frame
  const parts::PartGeometry* geometry;
};

/// The parts with which one body collides, in the order of their anchors.
struct BodyColliders {
  /// One for each body.
  static std::vector<BodyColliders> of(const VehicleAssemblyGraph& graph);

  /// A box around them all, in the simulation frame.
  Aabb bounds(const VehicleAssemblyGraph& graph, std::span<const RigidBodyState> bodies) const;

  /// The same without following the joints, which move with other bodies too.
  Aabb rigid_bounds(const RigidBodyState& carrier) const;

  std::uint32_t body = 0;
  std::vector<PartCollider> parts;
  std::vector<std::size_t> joints;  ///< places in `parts`
  Aabb assembly_bounds;
};

/// A joint block lies half-way between its anchors, turned as its first body is.
Pose joint_pose(const AssemblyConstraint& joint, std::span<const RigidBodyState> bodies);

}  // namespace engine::vehicle
