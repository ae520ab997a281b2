#pragma once

#include <cstdint>

#include "vehicle/constants.hpp"

namespace engine::vehicle {

/// One wheel on the ground.
struct TireInput {
  float drive_torque_nm = 0.0f;
  float wheel_radius_m = 0.0f;
  float body_mass_kg = 0.0f;
  float gravity_m_s2 = vehicle::gravity_m_s2;
  std::uint32_t contact_count = 1;  ///< the wheels that share the body's weight
  float longitudinal_speed_m_s = 0.0f;
  float lateral_speed_m_s = 0.0f;
  float step_s = tick_s;
  bool braking = false;
};

struct TireParameters {
  float friction_coefficient = 1.15f;
  float minimum_radius_m = 0.05f;
};

struct TireForce {
  float longitudinal_n = 0.0f;
  float lateral_n = 0.0f;
  float normal_load_n = 0.0f;
  float friction_limit_n = 0.0f;
};

/// The drive, and what would stop the wheel's share of the body from slipping (or, when braking, from moving at all)
/// within one step, as far as friction allows.
TireForce tire_force(const TireInput& input, const TireParameters& parameters = {});

}  // namespace engine::vehicle
