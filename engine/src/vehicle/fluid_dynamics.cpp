/*
 * Computes the forces of lifting surfaces and of propulsors from the flow around them. Both
 * functions check their input first, work out large products in double, and check again that the
 * results fit a float. A surface gets its angle to the flow, then its coefficients, then lift and
 * drag from the dynamic pressure. A propulsor gets the thrust its power would give at rest, which
 * is then reduced for the speed of the inflow.
 */
#include "vehicle/fluid_dynamics.hpp"

#include <algorithm>

#include "support/vectors.hpp"

namespace engine::vehicle {
namespace {

// NaN fails the comparison too, so this catches undefined results as well as overflow.
bool fit_floats(std::initializer_list<double> values) {
  return std::ranges::all_of(values, [](double value) { return std::abs(value) <= std::numeric_limits<float>::max(); });
}

bool is_valid(const SurfaceFlowInput& input, const FluidSurfaceParameters& parameters) {
  const auto limits = {parameters.lift_slope_per_rad,         parameters.max_lift_coefficient,
                       parameters.zero_lift_drag_coefficient, parameters.induced_drag_factor,
                       parameters.max_deflection_rad,         parameters.min_speed_m_s};
  return is_finite_positive(input.surface_area_m2) && std::isfinite(input.deflection_command) &&
         is_finite_positive(parameters.fluid_density_kg_m3) && std::ranges::all_of(limits, is_finite_non_negative);
}

bool is_valid(const PropulsorFlowInput& input, const PropulsorParameters& parameters) {
  const auto sizes = {input.disk_area_m2, input.fluid_density_kg_m3, parameters.min_disk_area_m2,
                      parameters.min_induced_speed_m_s};
  return std::isfinite(input.shaft_power_w) && std::isfinite(input.inflow_speed_m_s) &&
         parameters.disk_efficiency >= 0.0f && parameters.disk_efficiency <= 1.0f &&
         is_finite_non_negative(parameters.min_power_w) && std::ranges::all_of(sizes, is_finite_positive);
}

// The limit applies to the squared length: 1e-8 turns away axes shorter than 1e-4.
std::optional<glm::vec3> unit_axis(const glm::vec3& axis, float min_length_squared) {
  const float square = length_squared(axis);
  if (!std::isfinite(square) || square < min_length_squared) return std::nullopt;
  return axis / std::sqrt(square);
}

}  // namespace

SurfaceForce surface_force(const SurfaceFlowInput& input, const FluidSurfaceParameters& parameters) {
  const glm::vec3& velocity = input.relative_velocity;
  const float speed_m_s = glm::length(velocity);
  if (!is_valid(input, parameters) || !std::isfinite(speed_m_s) || speed_m_s < parameters.min_speed_m_s) return {};

  const std::optional<glm::vec3> chord = unit_axis(input.chord_axis, 1e-12f);
  const std::optional<glm::vec3> swept_span = unit_axis(input.span_axis, 1e-12f);
  if (!chord || !swept_span) return {};
  // Removes the part of the span that lies along the chord, so that the two are at right angles.
  // If almost nothing is left, they were parallel and define no surface.
  const std::optional<glm::vec3> span = unit_axis(*swept_span - glm::dot(*swept_span, *chord) * *chord, 1e-8f);
  if (!span) return {};

  // The absolute value makes the angle the same for either direction along the chord. Moving 10
  // m/s along the chord and 1 m/s along the normal gives about 0.1 rad.
  const float attack_rad =
      std::atan2(glm::dot(velocity, glm::cross(*span, *chord)), std::max(std::abs(glm::dot(velocity, *chord)), 1e-6f));
  const float angle_rad =
      std::clamp(input.deflection_command, -1.0f, 1.0f) * parameters.max_deflection_rad - attack_rad;
  // Lift grows with the angle up to a limit: with a slope of 5.2 and a maximum of 1.1 it stops
  // growing at about 0.21 rad, or 12 degrees.
  const float lift = std::clamp(parameters.lift_slope_per_rad * angle_rad, -parameters.max_lift_coefficient,
                                parameters.max_lift_coefficient);
  const float drag = parameters.zero_lift_drag_coefficient + parameters.induced_drag_factor * squared(lift);

  // In water of 1025 kg/m3 a speed of 10 m/s gives 51250 Pa.
  const double pressure_pa = 0.5 * parameters.fluid_density_kg_m3 * speed_m_s * speed_m_s;
  if (!fit_floats({pressure_pa})) return {};
  const auto dynamic_pressure_pa = static_cast<float>(pressure_pa);
  const double load_n = double{dynamic_pressure_pa} * input.surface_area_m2;
  const glm::vec3 heading = velocity / speed_m_s;
  // Lift is at right angles to both the span and the motion, and drag points straight against the
  // motion.
  const glm::dvec3 force_n =
      load_n * lift * glm::dvec3(normalize_or_zero(glm::cross(*span, heading))) - load_n * drag * glm::dvec3(heading);
  if (!fit_floats({load_n * lift, load_n * drag, force_n.x, force_n.y, force_n.z})) return {};
  return {glm::vec3(force_n), angle_rad, lift, drag, dynamic_pressure_pa};
}

PropulsorThrust propulsor_thrust(const PropulsorFlowInput& input, const PropulsorParameters& parameters) {
  // Negative shaft power counts as none. Non-finite input is still caught by the check on the next
  // line.
  const double power_w = double{parameters.disk_efficiency} * std::max(input.shaft_power_w, 0.0f);
  if (!is_valid(input, parameters) || power_w < parameters.min_power_w) return {};

  const double loading_kg_m =
      2.0 * input.fluid_density_kg_m3 * std::max(input.disk_area_m2, parameters.min_disk_area_m2);
  // From momentum theory, where power is thrust times induced speed and thrust is the loading
  // times that speed squared. A loading of 1000 kg/m and 1000 W give 1000 N and 1 m/s.
  const double static_n = std::pow(std::sqrt(loading_kg_m) * power_w, 2.0 / 3.0);
  const double induced_m_s = std::sqrt(static_n / loading_kg_m);
  const double inflow_m_s = std::max(input.inflow_speed_m_s, 0.0f);
  // In that example an inflow of 1 m/s halves the thrust to 500 N. The minimum speed keeps the
  // divisor above zero.
  const double moving_n =
      static_n / (inflow_m_s / std::max<double>(induced_m_s, parameters.min_induced_speed_m_s) + 1.0);
  // Thrust times inflow speed may not exceed the power. The limit can only bind where the minimum
  // has replaced a smaller induced speed.
  const double thrust_n = inflow_m_s > 0.0 ? std::min(moving_n, power_w / inflow_m_s) : moving_n;
  if (!fit_floats({thrust_n, static_n, induced_m_s})) return {};
  return {static_cast<float>(thrust_n), static_cast<float>(static_n), static_cast<float>(induced_m_s)};
}

}  // namespace engine::vehicle
