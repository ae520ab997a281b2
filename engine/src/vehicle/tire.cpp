/*
 * Turns one wheel's drive torque and slip into a force along the ground, then shortens that force
 * to what friction can carry.
 */
#include "vehicle/tire.hpp"

#include <algorithm>

#include "support/numbers.hpp"

namespace engine::vehicle {

TireForce tire_force(const TireInput& input, const TireParameters& parameters) {
  const auto wheels = static_cast<float>(std::max(input.contact_count, 1u));
  const float mass_kg = std::max(finite_or_zero(input.body_mass_kg), 0.0f);
  // Multiplied by a speed, this gives the force that stops the wheel's share of the mass in one
  // step: 1200 kg on 4 wheels with a step of 0.02 s gives 15000, so 0.1 m/s of slip asks for 1500
  // N.
  const float stopping_n_s_m = is_finite_positive(input.step_s) ? mass_kg / (input.step_s * wheels) : 0.0f;
  const float radius_m =
      std::max({finite_or_zero(input.wheel_radius_m), finite_or_zero(parameters.minimum_radius_m), 0.01f});

  const float braking_n = input.braking ? -finite_or_zero(input.longitudinal_speed_m_s) * stopping_n_s_m : 0.0f;
  const float longitudinal_n = finite_or_zero(input.drive_torque_nm) / radius_m + braking_n;
  const float lateral_n = -finite_or_zero(input.lateral_speed_m_s) * stopping_n_s_m;

  const float load_n = mass_kg * std::abs(finite_or_zero(input.gravity_m_s2)) / wheels;
  const float limit_n = std::max(finite_or_zero(parameters.friction_coefficient), 0.0f) * load_n;
  const float wanted_n = std::hypot(longitudinal_n, lateral_n);
  // Both parts shrink alike, so the direction stays: 3000 N and 4000 N against a limit of 2500 N
  // become 1500 N and 2000 N.
  const float grip = wanted_n > limit_n ? limit_n / wanted_n : 1.0f;
  return {grip * longitudinal_n, grip * lateral_n, load_n, limit_n};
}

}  // namespace engine::vehicle
