#pragma once

#include <glm/vec3.hpp>

// The forces of parts that work against water or air. Input that makes no sense gives a result of all zeros.
namespace engine::vehicle {

/// A wing or a rudder on its way through a fluid.
struct SurfaceFlowInput {
  glm::vec3 relative_velocity;
  glm::vec3 chord_axis;
  glm::vec3 span_axis;
  float surface_area_m2 = 0.0f;
  float deflection_command = 0.0f;  ///< -1 to 1
};

struct FluidSurfaceParameters {
  float fluid_density_kg_m3 = 0.0f;
  float lift_slope_per_rad = 0.0f;
  float max_lift_coefficient = 0.0f;
  float zero_lift_drag_coefficient = 0.0f;
  float induced_drag_factor = 0.0f;
  float max_deflection_rad = 0.0f;
  float min_speed_m_s = 0.0f;
};

struct SurfaceForce {
  glm::vec3 force_n;
  float effective_angle_rad = 0.0f;
  float lift_coefficient = 0.0f;
  float drag_coefficient = 0.0f;
  float dynamic_pressure_pa = 0.0f;
};

/// Lift and drag. A surface that moves backwards has the same angle of attack as one that moves forwards.
SurfaceForce surface_force(const SurfaceFlowInput& input, const FluidSurfaceParameters& parameters);

/// A propeller, rotor or jet, taken as a disk that drives the fluid through it.
struct PropulsorFlowInput {
  float shaft_power_w = 0.0f;
  float disk_area_m2 = 0.0f;
  float fluid_density_kg_m3 = 0.0f;
  float inflow_speed_m_s = 0.0f;  ///< through the fluid, along the thrust
};

struct PropulsorParameters {
  float disk_efficiency = 0.0f;
  float min_disk_area_m2 = 0.0f;
  float min_power_w = 0.0f;
  float min_induced_speed_m_s = 0.0f;
};

struct PropulsorThrust {
  float thrust_n = 0.0f;
  float static_thrust_n = 0.0f;
  float induced_speed_m_s = 0.0f;
};

PropulsorThrust propulsor_thrust(const PropulsorFlowInput& input, const PropulsorParameters& parameters);

}  // namespace engine::vehicle
