#pragma once

#include "systems/runtime.hpp"
#include "vehicle/articulation.hpp"

namespace engine::vehicle {

/// If the joint has a motor: publishes its position and, while it is enabled, drives it toward its target with the
/// electric power that it can get. `loads` are by body.
void run_joint_motor(const JointState& joint, systems::VehicleSystemsRuntime& systems, float dt_s,
                     std::span<Load> loads);

}  // namespace engine::vehicle
