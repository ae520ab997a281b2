/*
 * Collision solids of a vehicle's parts are prepared once in the assembly frame and then moved to
 * wherever the bodies are. The graph's blocks become part colliders grouped by the body that
 * carries them, and later calls combine these with the current body states to give world points or
 * enclosing boxes. Body ids serve directly as indices, so the span of states must be in id order.
 */
#include "vehicle/colliders.hpp"

namespace engine::vehicle {
namespace {

using world_collision::Extent;

// Each column is a box axis scaled to half the part's size, then rotated. A vertex coordinate of 1
// along an axis two cells long thus lands one cell size from the centre.
glm::mat3 box_axes(const ResolvedBlock& block) {
  const parts::Orientation& orientation = parts::rotation_basis(block.rotation);
  glm::mat3 axes(0.0f);
  for (int axis = 0; axis < 3; ++axis) {
    axes[axis][axis] = 0.5f * parts::cell_size_m * static_cast<float>(block.part->size_cells[axis]);
    axes[axis] = orientation * axes[axis];
  }
  return axes;
}

Aabb box_around(const glm::vec3& center, const glm::vec3& half_size) {
  return {center - half_size, center + half_size};
}

}  // namespace

Pose joint_pose(const AssemblyConstraint& joint, std::span<const RigidBodyState> bodies) {
  const RigidBodyState& first = bodies[joint.body_a];
  return {(first.world(joint.anchor_a) + bodies[joint.body_b].world(joint.anchor_b)) * 0.5f, first.rotation};
}

std::optional<PartCollider> PartCollider::of(const ResolvedBlock& block, const VehicleAssemblyGraph& graph) {
  const parts::PartGeometry& geometry = block.part->collision_geometry;
  const AssemblyConstraint* joint = graph.constraint_at(block.coord);
  // A constraint at the block takes precedence, so a joint goes to its first body without a lookup
  // by cell.
  const std::optional<std::uint32_t> body = joint ? joint->body_a : graph.body_at(block.coord);
  if (!body || block.part->adapter == parts::Adapter::ReservoirVolume || geometry.faces.empty()) return std::nullopt;

  const glm::mat3 axes = box_axes(block);
  Aabb bounds;
  for (const glm::vec3& vertex : geometry.vertices) bounds.enclose(block.center_m + axes * vertex);
  // The collider keeps a pointer to the part's geometry, so the part must outlive it.
  return PartCollider{.extent = Extent::of(bounds),
                      .block = block.coord,
                      .body = *body,
                      .is_joint = joint != nullptr,
                      .center = block.center_m,
                      .axes = axes,
                      .geometry = &geometry};
}

void PartCollider::place(const VehicleAssemblyGraph& graph, std::span<const RigidBodyState> bodies,
                         VehicleCollisionShape& shape) const {
  // The constraint is looked up afresh by block and must still be in the graph.
  const Pose pose = is_joint ? joint_pose(*graph.constraint_at(block), bodies)
                             : Pose{bodies[body].world(center), bodies[body].rotation};
  const glm::mat3 turned_axes = glm::mat3_cast(pose.rotation) * axes;
  shape.body = body;
  shape.block = block;
  shape.bounds = {};
  shape.points.clear();
  // Points keep the order of the geometry's vertices, so triangle indices stay valid between
  // placements.
  for (const glm::vec3& vertex : geometry->vertices) {
    shape.points.push_back(pose.position + turned_axes * vertex);
    shape.bounds.enclose(shape.points.back());
  }
}

std::vector<BodyColliders> BodyColliders::of(const VehicleAssemblyGraph& graph) {
  std::vector<BodyColliders> by_body;
  for (const RigidCluster& cluster : graph.clusters) {
    by_body.push_back(
        {.body = cluster.id, .assembly_bounds = {cluster.engineering.bounds_min, cluster.engineering.bounds_max}});
  }
  for (const ResolvedBlock& block : graph.layout.blocks()) {
    const std::optional<PartCollider> part = PartCollider::of(block, graph);
    if (!part) continue;
    BodyColliders& colliders = by_body[part->body];
    // Taken before the push, the size is the index this part is about to get.
    if (part->is_joint) colliders.joints.push_back(colliders.parts.size());
    colliders.assembly_bounds.enclose(box_around(part->extent.centre, part->extent.half_size));
    colliders.parts.push_back(*part);
  }
  return by_body;
}

Aabb BodyColliders::rigid_bounds(const RigidBodyState& carrier) const {
  // The assembly origin's place in the simulation frame is the shift that goes with the rotation.
  const Extent extent = Extent::of(assembly_bounds).placed(glm::mat3_cast(carrier.rotation), carrier.world({}));
  return box_around(extent.centre, extent.half_size);
}

Aabb BodyColliders::bounds(const VehicleAssemblyGraph& graph, std::span<const RigidBodyState> bodies) const {
  Aabb box = rigid_bounds(bodies[body]);
  for (const std::size_t index : joints) {
    const PartCollider& joint = parts[index];
    // No vertex lies further than this from the joint's centre, however it is turned. Half sizes
    // of 0.3, 0.4 and 0 with an offset of 0.1 give 0.5 + 0.1 = 0.6.
    const float reach_m = glm::length(joint.extent.half_size) + glm::distance(joint.extent.centre, joint.center);
    box.enclose(box_around(joint_pose(*graph.constraint_at(joint.block), bodies).position, glm::vec3(reach_m)));
  }
  return box;
}

}  // namespace engine::vehicle
