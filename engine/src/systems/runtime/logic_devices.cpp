/*
 * Computes sums, ANDs and PID commands from the signals of the last propagation and publishes them
 * for the next one. Only the controllers carry anything from tick to tick, in their component in
 * the systems state.
 */
#include "systems/runtime/logic_devices.hpp"

#include "systems/quantities.hpp"

namespace engine::systems {

void LogicDevices::add(const DeviceSite& site) {
  // Ports 0 and 1 are the inputs and port 2 is the result.
  const auto gate = [&] { return Gate{site.port(0), site.port(1), site.port(2)}; };
  if (site.adapter == parts::Adapter::NumericLogic) adders_.push_back(gate());
  if (site.adapter == parts::Adapter::BooleanLogic) and_gates_.push_back(gate());
  if (const std::optional<ComponentIndex> component = site.component<PidController>()) {
    controllers_.push_back(
        {.ports = gate(),
         .component = *component,
         .proportional_gain = site.parameter("proportional_gain", 0.0f),
         .integral_gain_per_s = site.parameter("integral_gain_per_s", 0.0f),
         .derivative_gain_s = site.parameter("derivative_gain_s", 0.0f),
         .integral = {site.parameter("integral_minimum", -unlimited), site.parameter("integral_maximum", unlimited)},
         .output = {site.parameter("output_minimum", -unlimited), site.parameter("output_maximum", unlimited)}});
  }
}

void LogicDevices::tick(const Step& step) const {
  LogicNetwork& logic = step.logic();
  for (const auto& [first, second, sum] : adders_)
    logic.publish(sum, Number{logic.number(first) + logic.number(second)});
  for (const auto& [first, second, both] : and_gates_)
    logic.publish(both, OnOff{logic.flag(first) && logic.flag(second)});
  for (const Controller& controller : controllers_) controller.tick(step);
}

void LogicDevices::Controller::tick(const Step& step) const {
  PidController& memory = step.state.component<PidController>(component);
  const float error = finite_or_zero(step.logic().number(ports.first) - step.logic().number(ports.second));
  float derivative = 0.0f;
  if (step.dt > 0.0f) {
    // The limits hold the bare integral, before its gain: with a maximum of 10 and a gain of 0.5
    // this term adds at most 5 to the command. An error of 2 adds 0.04 in a step of 0.02 s.
    memory.integral = finite_or_zero(integral.apply(memory.integral + step.dt * error));
    // The first tick has no earlier error to compare with, so its derivative stays 0 and the
    // output does not jump.
    if (memory.has_previous) derivative = (error - memory.previous_error) / step.dt;
  }
  memory.previous_error = error;
  memory.has_previous = true;

  const float command =
      (integral_gain_per_s * memory.integral + proportional_gain * error) + derivative_gain_s * derivative;
  step.logic().publish(ports.result, Number{output.apply(command)});
}

}  // namespace engine::systems
