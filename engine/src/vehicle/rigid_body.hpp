#pragma once

#include <cstdint>
#include <span>

#include <glm/mat3x3.hpp>

#include "support/vectors.hpp"

// The assembly frame is the frame of a vehicle's grid. The simulation frame is the local frame of its region, y up.
namespace engine::vehicle {

/// Where something is in the simulation frame, and how its body is turned.
struct Pose {
  glm::vec3 position;
  glm::quat rotation;
};

/// A mass that rides on a body, as a solid box in the assembly frame.
struct AttachedMassSample {
  float mass_kg = 0.0f;
  glm::vec3 center;
  glm::vec3 size;
};

/// A mass in the assembly frame, with its inertia about its own centre. Products of inertia are left out.
struct MassDistribution {
  float mass_kg = 0.0f;
  glm::vec3 center;
  glm::vec3 inertia;

  /// Never lighter than a gram.
  MassDistribution with(std::span<const AttachedMassSample> samples) const;
};

/// One rigid piece of a running vehicle.
struct RigidBodyState {
  /// Where a point of the assembly frame is when this body carries it.
  glm::vec3 world(const glm::vec3& point) const { return position + arm_to(point); }

  /// From the centre of mass to a point of the assembly frame, in the simulation frame's axes.
  glm::vec3 arm_to(const glm::vec3& point) const { return rotation * (point - center_of_mass); }

  glm::vec3 velocity_at(const glm::vec3& world_point) const {
    return linear_velocity + glm::cross(angular_velocity, world_point - position);
  }

  /// The spin that an angular impulse gives the body.
  glm::vec3 spin_from(const glm::vec3& impulse) const {
    return rotation * (inverse_inertia * (glm::conjugate(rotation) * impulse));
  }

  /// How readily the body turns about a direction, times the square of that direction's length.
  float inverse_inertia_about(const glm::vec3& direction) const {
    return glm::dot(inverse_inertia, squared(glm::conjugate(rotation) * direction));
  }

  /// How readily a point at the end of an arm gives way along a unit direction.
  float inverse_mass_at(const glm::vec3& arm, const glm::vec3& direction) const {
    return inverse_mass + inverse_inertia_about(glm::cross(arm, direction));
  }

  float mass_kg() const { return 1.0f / inverse_mass; }

  /// About a unit direction of the simulation frame.
  void turn(const glm::vec3& axis, float angle_rad) {
    rotation = glm::normalize(glm::angleAxis(angle_rad, axis) * rotation);
  }

  /// About a vector, by as many radians as it is long.
  void turn_by(const glm::vec3& rotation_vector) {
    if (const float angle_rad = glm::length(rotation_vector); angle_rad > 1e-6f)
      turn(rotation_vector / angle_rad, angle_rad);
  }

  /// The blocks stay where they are, while the centre of mass moves among them.
  void set_mass(const MassDistribution& mass);

  std::uint32_t cluster_id = 0;
  glm::quat rotation;
  glm::vec3 position;  ///< of the centre of mass
  glm::vec3 linear_velocity;
  glm::vec3 angular_velocity;
  float inverse_mass = 0.0f;
  glm::vec3 inverse_inertia;  ///< like the rest below, in the assembly frame
  glm::vec3 inertia;
  glm::vec3 center_of_mass;
  MassDistribution dry;  ///< without cargo, fuel or flood water
};

/// A force on one body for one tick, in the simulation frame.
struct AppliedForce {
  std::uint32_t body = 0;
  glm::vec3 force;
  glm::vec3 point;
};

/// The sum of what acts on one body.
struct Load {
  glm::vec3 force;
  glm::vec3 torque;  ///< about the centre of mass

  void add(const glm::vec3& push, const glm::vec3& arm) {
    force += push;
    torque += glm::cross(arm, push);
  }
};

/// A whole vehicle, in the simulation frame.
struct MassProperties {
  float mass_kg = -0.0f;
  glm::vec3 center_of_mass;
  glm::mat3 inertia_tensor{0.0f};  ///< about the centre of mass

  static MassProperties of(std::span<const RigidBodyState> bodies);
};

}  // namespace engine::vehicle
