#pragma once

#include <cstdint>
#include <variant>

#include "parts/grid.hpp"

namespace engine::vehicle {

/// Welds two bodies.
struct Fixed {};

/// Lets two bodies turn about the axis. It has a motor when both the torque and the speed are above zero.
struct Revolute {
  float minimum_angle_rad = 0.0f;
  float maximum_angle_rad = 0.0f;
  float maximum_motor_torque_nm = 0.0f;
  float motor_speed_rad_s = 0.0f;
};

/// Lets two bodies slide along the axis. It has a motor when both the force and the speed are above zero.
struct Prismatic {
  float minimum_offset_m = 0.0f;
  float maximum_offset_m = 0.0f;
  float maximum_motor_force_n = 0.0f;
  float motor_speed_m_s = 0.0f;
};

/// Only pushes and pulls between its anchors.
struct Spring {
  float rest_length_m = 0.0f;
  float stiffness_n_m = 0.0f;
  float damping_n_s_m = 0.0f;
};

/// Saves hold a digest of these, so the order of the kinds and of their fields is fixed.
using AssemblyConstraintKind = std::variant<Fixed, Revolute, Prismatic, Spring>;

/// A joint block between two bodies, in the assembly frame.
struct AssemblyConstraint {
  parts::Cell block;
  std::uint32_t body_a = 0;  ///< behind the block, along its axis
  std::uint32_t body_b = 0;
  glm::vec3 axis;
  glm::vec3 anchor_a;
  glm::vec3 anchor_b;
  AssemblyConstraintKind kind;
  float motor_efficiency = 1.0f;
};

AssemblyConstraintKind default_constraint_parameters(parts::BlockKind joint_kind);

/// The defaults with the block's own settings, put in order and made non-negative where they have to be.
AssemblyConstraintKind configured_constraint_parameters(const parts::PlacedBlock& joint,
                                                        const parts::ParameterIndex& settings);

}  // namespace engine::vehicle
