/*
 * Checks a character's settings, places its body on entering or leaving a seat, and tries to climb
 * a step. The climb is a chain of lift, support and landing tests, and a failure at any of them
 * yields no step, with nothing changed.
 */
#include "vehicle/character.hpp"

#include <algorithm>

#include "support/result.hpp"

namespace engine::vehicle {
namespace {

constexpr float max_deflection_m2 = 1e-4f;
constexpr float step_tolerance_m = 0.1f;

// The assignment replaces the whole body, so fields not named here return to their defaults. A
// position or velocity that is not finite leaves the body as it was.
void release_at(CharacterBody& body, const glm::vec3& position, const glm::vec3& velocity) {
  if (is_finite(position) && is_finite(velocity)) body = {.position = position, .velocity = velocity};
}

// Height is ignored; a sideways shift of more than 1 cm counts.
bool was_deflected(const glm::vec3& reached, const glm::vec3& wanted) {
  return length_squared(xz(reached) - xz(wanted)) > max_deflection_m2;
}

}  // namespace

bool CharacterConfig::is_valid() const {
  const auto values = {radius,           half_height, walk_speed,  sprint_speed,  ground_acceleration,
                       air_acceleration, jump_speed,  gravity,     swim_speed,    swim_acceleration,
                       water_drag,       buoyancy,    step_height, max_slope_cos, max_fall_speed};
  return std::ranges::all_of(values, is_finite_non_negative) && radius > 0.0f && radius <= half_height &&
         walk_speed <= sprint_speed && max_slope_cos <= 1.0f && max_fall_speed > 0.0f;
}

void CharacterBody::occupy_vehicle_seat(const glm::vec3& seat_position, const glm::vec3& seat_velocity) {
  release_at(*this, seat_position, seat_velocity);
}

void CharacterBody::exit_vehicle_at(const glm::vec3& exit_position, const glm::vec3& exit_velocity) {
  release_at(*this, exit_position, exit_velocity);
}

std::optional<CharacterStep> CharacterCollisionWorld::try_step_character(const glm::vec3& from, const glm::vec3& to,
                                                                         float radius, float half_height,
                                                                         float step_height, float max_slope_cos) const {
  const glm::vec3 lift(0.0f, step_height, 0.0f);
  const glm::vec3 lifted = resolve_character_position(from + lift, to + lift, radius, half_height).position;
  if (was_deflected(lifted, to)) return std::nullopt;

  const std::optional<CharacterSupport> support = support_below(lifted, half_height);
  if (!support || support->normal.y < max_slope_cos) return std::nullopt;
  // Feet at 0.1 m and support at 0.4 m give a rise of 0.3 m. The negated test below also turns
  // away a NaN.
  const float rise_m = support->height - (from.y - half_height);
  if (!(rise_m >= -step_tolerance_m && rise_m <= step_height + step_tolerance_m)) return std::nullopt;

  const glm::vec3 standing(lifted.x, support->height + half_height, lifted.z);
  const glm::vec3 landed = resolve_character_position(lifted, standing, radius, half_height).position;
  if (was_deflected(landed, standing)) return std::nullopt;
  return CharacterStep{support->normal, landed};
}

// The clamp alone would let a NaN through.
float finite_axis(float input) { return std::clamp(finite_or_zero(input), -1.0f, 1.0f); }

float move_scalar_towards(float current, float target, float max_step) {
  // A negative step would hand the clamp reversed bounds, which is undefined. With a step of 0.5,
  // 2 moves towards 5 as 2.5, and 4.8 lands on 5 exactly.
  ensure(max_step >= 0.0f, "a movement step must not be negative");
  return current + std::clamp(target - current, -max_step, max_step);
}

}  // namespace engine::vehicle
