/*
 * Carries the driver's controls and the sensor samples into logic ports. `add` looks up a block's
 * ports once and files the slots by the signal they will carry, and `publish` then walks those
 * lists, giving each throttle port the same throttle, and so on. A block has to be added before
 * `publish` can serve it.
 */
#include "systems/runtime/control_blocks.hpp"

namespace engine::systems {

using parts::Adapter;

void ControlBlocks::add(const DeviceSite& site) {
  // A seat combines three controls, with throttle, steering and starter on ports 0, 1 and 2, while
  // a lever or button has its one signal on port 0.
  if (is_seat(site.adapter)) {
    throttles_.push_back(site.port(0));
    steerings_.push_back(site.port(1));
    starters_.push_back(site.port(2));
  }
  if (site.adapter == Adapter::ThrottleLever) throttles_.push_back(site.port(0));
  if (site.adapter == Adapter::SteeringLever) steerings_.push_back(site.port(0));
  if (site.adapter == Adapter::PushButton) starters_.push_back(site.port(0));
  if (site.adapter == Adapter::ToggleSwitch) brakes_.push_back(site.port(0));
  if (is_sensor(site.adapter)) {
    // Three slots are looked up whatever the sensor; one without a port stays empty and takes no
    // value.
    sensors_.push_back({site.block.coord, site.adapter, {site.port(0), site.port(1), site.port(2)}});
  }
}

void ControlBlocks::publish(LogicNetwork& logic, const SystemControlInput& controls,
                            const SensorSamples& samples) const {
  for (const LogicSlot port : throttles_) logic.publish(port, Number{controls.throttle});
  for (const LogicSlot port : steerings_) logic.publish(port, Number{controls.steering});
  for (const LogicSlot port : starters_) logic.publish(port, OnOff{controls.starter});
  for (const LogicSlot port : brakes_) logic.publish(port, OnOff{controls.brake});
  for (const Sensor& sensor : sensors_) {
    // A sensor without a sample writes nothing, so its ports keep their last values.
    if (const SensorSample* sample = find_value(samples, sensor.anchor)) sensor.publish(logic, *sample);
  }
}

void ControlBlocks::Sensor::publish(LogicNetwork& logic, const SensorSample& sample) const {
  const auto report = [&](std::initializer_list<float> readings) {
    // Readings fill the outputs from 0 upwards, so a case may list at most three.
    for (std::size_t index = 0; const float reading : readings) logic.publish(outputs[index++], Number{reading});
  };
  switch (adapter) {
    case Adapter::Gps: return report({sample.position_m.x, sample.position_m.y, sample.position_m.z});
    case Adapter::Compass: return report({sample.heading_rad});
    case Adapter::Altimeter: return report({sample.position_m.y});
    case Adapter::SpeedSensor: return report({sample.speed_m_s});
    case Adapter::PressureSensor: return report({sample.pressure_pa});
    case Adapter::TemperatureSensor: return report({sample.temperature_c});
    // Reached if `is_sensor` accepts an adapter that has no case here, so the two must be extended
    // together.
    default: broken_invariant("{} is no sensor", schema::name_of(adapter));
  }
}

}  // namespace engine::systems
