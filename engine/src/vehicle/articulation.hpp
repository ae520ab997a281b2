#pragma once

#include <span>

#include "vehicle/joint.hpp"
#include "vehicle/rigid_body.hpp"

namespace engine::vehicle {

/// A joint with the two bodies that it holds, as they are now.
struct JointState {
  JointState(const AssemblyConstraint& joint, std::span<RigidBodyState> bodies)
      : constraint(joint), a(bodies[joint.body_a]), b(bodies[joint.body_b]) {}

  glm::vec3 axis() const { return a.rotation * constraint.axis; }
  glm::vec3 arm_a() const { return a.arm_to(constraint.anchor_a); }
  glm::vec3 arm_b() const { return b.arm_to(constraint.anchor_b); }

  /// From the first anchor to the second.
  glm::vec3 gap() const { return b.world(constraint.anchor_b) - a.world(constraint.anchor_a); }

  /// Of the second anchor as seen from the first.
  glm::vec3 anchor_velocity() const;

  /// How far the second body is turned about the axis, above -pi and up to pi.
  float angle_rad() const;

  const AssemblyConstraint& constraint;
  RigidBodyState& a;
  RigidBodyState& b;
};

/// Pulls the joints back together by moving the bodies and evening out their velocities, the lighter body giving way.
void solve_joints(std::span<const AssemblyConstraint> constraints, std::span<RigidBodyState> bodies);

/// Adds the pull of every spring to the loads of its bodies.
void add_spring_loads(std::span<const AssemblyConstraint> constraints, std::span<RigidBodyState> bodies, float dt_s,
                      std::span<Load> loads);

}  // namespace engine::vehicle
