/*
 * Drives hinges and sliders toward a target from the vehicle's logic network and pays for the
 * effort with electric power. A joint is first reduced to a motor with one degree of freedom, so
 * one controller serves both kinds. Its effort comes back as opposite loads on the two bodies,
 * which are added to what is already there and move nothing until the caller integrates them.
 */
#include "vehicle/joint_motors.hpp"

#include <algorithm>

namespace engine::vehicle {
namespace {

constexpr std::uint8_t target_port = 0;
constexpr std::uint8_t position_port = 1;
constexpr std::uint8_t enabled_port = 2;
constexpr std::uint8_t power_port = 3;

/// A motor along its one degree of freedom: radians and torques for a hinge, metres and forces for a slider.
struct Motor {
  float minimum;
  float maximum;
  float max_effort;
  float max_speed;
  float holding_speed;  ///< standing still costs as much power as moving at this speed
  float position;
  float speed;
  // How much one unit of effort speeds up the two bodies against each other; it is the sum over
  // both.
  float inverse_inertia;
};

/// The effort on the second body that would reach the target in one step, as far as the motor and its supply allow.
float drive(const Motor& motor, const AssemblyConstraint& joint, systems::VehicleSystemsRuntime& systems, float dt_s) {
  systems::LogicNetwork& logic = systems.logic;
  // Published before the enabled test, so a motor that is switched off still reports where it is.
  logic.publish(logic.find({joint.block, position_port}), systems::Number{motor.position});
  if (!logic.flag(logic.find({joint.block, enabled_port})) || !(motor.inverse_inertia > 0.0f)) return 0.0f;

  // A signal from -1 to 1 spans the whole range. With limits of -90 and 90 degrees, a signal of
  // 0.5 gives a control of 0.75 and a target of 45 degrees.
  const float control = (std::clamp(logic.number(logic.find({joint.block, target_port})), -1.0f, 1.0f) + 1.0f) * 0.5f;
  const float target = (motor.maximum - motor.minimum) * control + motor.minimum;
  // The speed that would arrive in exactly this step, so the motor slows down by itself close to
  // the target.
  const float wanted_speed = std::clamp((target - motor.position) / dt_s, -motor.max_speed, motor.max_speed);
  // The present speed is subtracted, so a joint that moves too fast is braked.
  const float needed = (wanted_speed - motor.speed) / (motor.inverse_inertia * dt_s);
  const float wanted = std::clamp(finite_or_zero(needed), -motor.max_effort, motor.max_effort);

  // Power is effort times speed over efficiency: 100 N m at 1.5 rad/s and an efficiency of 0.5
  // takes 300 W. The holding speed also keeps the divisor below from being zero at rest.
  const float watts_per_effort = max_number(std::abs(wanted_speed), motor.holding_speed) / joint.motor_efficiency;
  const float affordable = systems.available_electric_power_w(joint.block, power_port, dt_s) / watts_per_effort;
  // A short supply reduces the size of the effort and keeps its direction.
  const float effort = std::copysign(min_number(std::abs(wanted), affordable), wanted);
  const float delivered_w =
      systems.consume_electric_power_w(joint.block, power_port, std::abs(effort) * watts_per_effort, dt_s);
  // The demand is that of the wanted effort, not of the reduced one, so a shortage shows as a gap
  // between demand and delivery.
  systems.record_electrical_demand(joint.block, finite_or_zero(std::abs(wanted) * watts_per_effort), delivered_w);
  return effort;
}

// Speed is that of the second body relative to the first, which matches the sign of the effort
// applied to the second.
Motor motor_of(const Revolute& hinge, const JointState& joint) {
  const glm::vec3 axis = joint.axis();
  return {.minimum = hinge.minimum_angle_rad,
          .maximum = hinge.maximum_angle_rad,
          .max_effort = hinge.maximum_motor_torque_nm,
          .max_speed = hinge.motor_speed_rad_s,
          .holding_speed = 0.1f,
          .position = joint.angle_rad(),
          .speed = glm::dot(joint.b.angular_velocity - joint.a.angular_velocity, axis),
          .inverse_inertia = joint.a.inverse_inertia_about(axis) + joint.b.inverse_inertia_about(axis)};
}

Motor motor_of(const Prismatic& slider, const JointState& joint) {
  return {.minimum = slider.minimum_offset_m,
          .maximum = slider.maximum_offset_m,
          .max_effort = slider.maximum_motor_force_n,
          .max_speed = slider.motor_speed_m_s,
          .holding_speed = 0.05f,
          .position = glm::dot(joint.gap(), joint.axis()),
          .speed = glm::dot(joint.anchor_velocity(), joint.axis()),
          .inverse_inertia = joint.a.inverse_mass + joint.b.inverse_mass};
}

}  // namespace

void run_joint_motor(const JointState& joint, systems::VehicleSystemsRuntime& systems, float dt_s,
                     std::span<Load> loads) {
  const auto effort_of = [&](const Motor& motor) {
    // Joints without a motor stop here: they publish no position and draw no power.
    const bool is_powered = motor.max_effort > 0.0f && motor.max_speed > 0.0f;
    return is_powered ? drive(motor, joint.constraint, systems, dt_s) * joint.axis() : glm::vec3();
  };
  Load& on_a = loads[joint.constraint.body_a];
  Load& on_b = loads[joint.constraint.body_b];
  if (const Revolute* hinge = std::get_if<Revolute>(&joint.constraint.kind)) {
    const glm::vec3 torque = effort_of(motor_of(*hinge, joint));
    // A hinge motor is a pure couple, so it pushes neither body sideways.
    on_a.torque -= torque;
    on_b.torque += torque;
  } else if (const Prismatic* slider = std::get_if<Prismatic>(&joint.constraint.kind)) {
    const glm::vec3 force = effort_of(motor_of(*slider, joint));
    // The forces act at the anchors, so they also turn a body whose centre is off their line.
    on_a.add(-force, joint.arm_a());
    on_b.add(force, joint.arm_b());
  }
}

}  // namespace engine::vehicle
