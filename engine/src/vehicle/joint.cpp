/*
 * Gives a joint block its physical limits by laying the block's own settings over a table of
 * defaults. The default picks the kind, and the kind decides which settings are read, so a setting
 * can change the numbers but not the kind.
 */
#include "vehicle/joint.hpp"

#include <algorithm>

#include "support/functional.hpp"

namespace engine::vehicle {

// The unpowered hinge and slider have zero effort and speed, which leaves them without a motor.
// Callers must pass a joint; anything else is a broken invariant.
AssemblyConstraintKind default_constraint_parameters(parts::BlockKind joint_kind) {
  using parts::Adapter;
  switch (joint_kind.adapter()) {
    case Adapter::Connector: return Fixed{};
    case Adapter::Hinge: return Revolute{-pi<float>, pi<float>, 0.0f, 0.0f};
    case Adapter::PoweredHinge: return Revolute{-pi<float> / 2, pi<float> / 2, 12'000.0f, 1.5f};
    case Adapter::Slider: return Prismatic{-0.75f, 0.75f, 0.0f, 0.0f};
    case Adapter::PoweredSlider: return Prismatic{-0.75f, 0.75f, 18'000.0f, 0.5f};
    case Adapter::Spring: return Spring{1.0f, 18'000.0f, 2200.0f};
    default: broken_invariant("{} is not a joint", joint_kind.canonical_id());
  }
}

AssemblyConstraintKind configured_constraint_parameters(const parts::PlacedBlock& joint,
                                                        const parts::ParameterIndex& settings) {
  // A setting that is missing, infinite or not a number falls back to the default.
  const auto setting = [&](std::string_view name, float default_value) {
    const std::optional<float> value = settings.find(joint, name);
    return value && std::isfinite(*value) ? *value : default_value;
  };
  // A negative amount becomes zero, so a torque of -50 turns the motor off.
  const auto amount = [&](std::string_view name, float default_value) {
    return std::max(setting(name, default_value), 0.0f);
  };

  AssemblyConstraintKind kind = default_constraint_parameters(joint.kind);
  match(
      kind, [](Fixed&) {},
      [&](Revolute& hinge) {
        // Limits given the wrong way round are swapped. A lone minimum of 4 beside a default
        // maximum of pi gives the range from pi to 4.
        const auto [least, most] = std::minmax({setting("minimum_angle_rad", hinge.minimum_angle_rad),
                                                setting("maximum_angle_rad", hinge.maximum_angle_rad)});
        // The speed loses its sign because the target decides which way the motor turns.
        hinge = {least, most, amount("maximum_motor_torque_nm", hinge.maximum_motor_torque_nm),
                 std::abs(setting("motor_speed_rad_s", hinge.motor_speed_rad_s))};
      },
      [&](Prismatic& slider) {
        const auto [least, most] = std::minmax({setting("minimum_offset_m", slider.minimum_offset_m),
                                                setting("maximum_offset_m", slider.maximum_offset_m)});
        slider = {least, most, amount("maximum_motor_force_n", slider.maximum_motor_force_n),
                  std::abs(setting("motor_speed_m_s", slider.motor_speed_m_s))};
      },
      [&](Spring& spring) {
        // A negative stiffness or damping would feed energy into the motion, so all three stop at
        // zero.
        spring = {amount("rest_length_m", spring.rest_length_m), amount("stiffness_n_m", spring.stiffness_n_m),
                  amount("damping_n_s_m", spring.damping_n_s_m)};
      });
  return kind;
}

}  // namespace engine::vehicle
