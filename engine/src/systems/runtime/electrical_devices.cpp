/*
 * Runs electrical sources and loads on the logic network, where power offers travel as signals.
 * Batteries and generators publish a voltage and a current; once those have propagated, battery
 * charging and lamps draw power through their inlets. Batteries must make their offer before they
 * charge, because the offer also resets the tick's charging power.
 */
#include "systems/runtime/electrical_devices.hpp"

#include "systems/quantities.hpp"

namespace engine::systems {
namespace {

/// A lamp's clock wraps before single precision stops telling one tick from the next.
constexpr float lamp_clock_period_s = 86'400.0f;

EffortFlow generator_offer(const Generator& generator, const PipeNetworkRuntime& shaft, float dt) {
  const float voltage_v = non_negative(generator.voltage_v);
  if (!shaft.holds(matter::TransportDomain::Rotation) || generator.efficiency <= 0.0f || voltage_v <= 0.0f) return {};

  EffortFlow usable = shaft.state->effort_flow;
  const float stored_w = dt > 0.0f ? shaft.stored_amount / dt : 0.0f;
  // The shaft can give no more than its store holds: 100 N m at 300 rad/s is 30 kW, but 300 J over
  // 0.02 s is 15 kW, so the torque is halved. A step of no length offers nothing.
  usable.effort *= usable.power_w() > 0.0f ? std::min(stored_w / usable.power_w(), 1.0f) : 0.0f;
  const float power_w = min_number(as_divisor(generator.efficiency) * finite_or_zero(usable.power_w()),
                                   voltage_v * non_negative(generator.maximum_current_a));
  return {voltage_v, power_w / voltage_v};
}

}  // namespace

void ElectricalDevices::add(const DeviceSite& site) {
  if (const auto battery = site.component<Battery>()) {
    batteries_.push_back({*battery, site.inlet(0), as_divisor(site.parameter("charge_efficiency", 1.0f))});
  }
  if (const auto generator = site.component<Generator>()) {
    generators_.push_back({*generator, site.port(0), site.network(driven_shaft_port)});
  }
  if (const auto lamp = site.component<ElectricalLoad>()) {
    lamps_.push_back({.component = *lamp,
                      .control = site.port(0),
                      .inlet = site.inlet(1),
                      .rated_power_w = non_negative(site.parameter("rated_power_w", 0.0f)),
                      .flash_frequency_hz = non_negative(site.parameter("flash_frequency_hz", 0.0f)),
                      .duty_cycle = non_negative(site.parameter("duty_cycle", 0.0f))});
  }
}

void ElectricalDevices::offer_batteries(const Step& step) const {
  for (const BatterySite& site : batteries_) {
    Battery& battery = step.state.component<Battery>(site.component);
    // A limit of 2400 W over 0.02 s allows 48 J, or less if less is stored.
    battery.remaining_output_j = min_number(battery.stored_j, battery.maximum_power_w() * step.dt);
    // Cleared here because charging skips a battery without a driver, which would otherwise keep
    // its old figure.
    battery.charging_power_w = 0.0f;
    const float current_a = battery.remaining_output_j > 0.0f ? battery.maximum_current_a : 0.0f;
    step.logic().publish(site.terminal.drawn, Electric{{battery.voltage_v, current_a}});
  }
}

void ElectricalDevices::offer_generators(const Step& step) const {
  for (const auto& [component, outlet, shaft] : generators_) {
    const Generator& generator = step.state.component<Generator>(component);
    step.logic().publish(outlet,
                         Electric{shaft ? generator_offer(generator, step.pipes(*shaft), step.dt) : EffortFlow{}});
  }
}

void ElectricalDevices::charge_batteries(const Step& step) const {
  for (const auto& [component, terminal, efficiency] : batteries_) {
    if (!step.logic().driver(terminal.drawn)) continue;
    Battery& battery = step.state.component<Battery>(component);
    const float room_j = battery.capacity_j - battery.stored_j;
    float requested_w = 0.0f;
    if (room_j > 0.0f && step.dt > 0.0f) {
      // The first term is the power that would just fill the battery: 8 J of room at efficiency
      // 0.8 and 0.02 s asks for 500 W.
      requested_w = std::min(
          {room_j / (step.dt * efficiency), battery.maximum_power_w(), non_negative(step.available_w(terminal))});
    }
    battery.charging_power_w = step.consume_w(terminal, requested_w);
    battery.stored_j = std::min(battery.stored_j + battery.charging_power_w * efficiency * step.dt, battery.capacity_j);
  }
}

void ElectricalDevices::light_lamps(const Step& step) const {
  for (const Lamp& lamp : lamps_) {
    ElectricalLoad& load = step.state.component<ElectricalLoad>(lamp.component);
    const float level = as_share(step.logic().number(lamp.control));
    load.requested_power_w = lamp.is_due(load) ? level * lamp.rated_power_w : 0.0f;
    load.delivered_power_w = step.consume_w(lamp.inlet, load.requested_power_w);
    step.record_demand(lamp.inlet, load.requested_power_w, load.delivered_power_w);
    // At level 0.5 a 100 W lamp asks for 50 W; if 25 W comes, the intensity is 0.5 * 0.5 = 0.25.
    load.intensity = level * as_share(load.delivered_power_w / load.requested_power_w);
    // The clock runs on while the lamp is dark, so a beacon keeps its rhythm.
    load.time_s = euclidean_remainder(load.time_s + step.dt, lamp.clock_period_s());
  }
}

/// A beacon's clock runs over one flash. Late in a day single precision would round each tick of 0.02 s to 0.023 s, and
/// the beacon would flash a sixth too fast.
float ElectricalDevices::Lamp::clock_period_s() const {
  return flash_frequency_hz > 0.0f ? min_number(1.0f / flash_frequency_hz, lamp_clock_period_s) : lamp_clock_period_s;
}

bool ElectricalDevices::Lamp::is_due(const ElectricalLoad& load) const {
  if (load.kind == ElectricalLoadKind::Light) return true;
  // The fraction is the place within a flash: at 2 Hz and a duty cycle of 0.25, 0.1 s gives 0.2
  // and is lit, while 0.2 s gives 0.4 and is dark. Without a frequency a beacon stays dark.
  const float flashes = flash_frequency_hz * load.time_s;
  return flash_frequency_hz > 0.0f && flashes - std::trunc(flashes) < duty_cycle;
}

}  // namespace engine::systems
