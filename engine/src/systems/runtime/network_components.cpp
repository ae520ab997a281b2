/*
 * Moves power and matter between pairs of pipe networks through clutches, gearboxes, pumps, valves
 * and torque sensors, and lets electric motors drive a shaft. A tick takes components from a
 * schedule: one whose source is still empty waits on that network, and each run reports which of
 * its networks have content, so a chain can pass power on within one tick. The shaft devices share
 * a pattern: limit the transfer to the room on the far side, draw that much, and deliver torque in
 * proportion to what came.
 */
#include "systems/runtime/network_components.hpp"

#include "systems/quantities.hpp"
#include "systems/runtime/pass_schedule.hpp"

namespace engine::systems {
namespace {

using enum matter::TransportDomain;

constexpr float negligible_power_w = 0.000001f;
constexpr float negligible_throttle = 0.000001f;
constexpr float atmospheric_pressure_pa = 101'325.0f;
constexpr float default_reference_pressure_pa = 100'000.0f;

/// The share of a power that the shaft has room for over the step.
float fitting_share(const PipeNetworkRuntime& shaft, float power_w, float dt) {
  // Room for 100 J over 0.02 s is 5 kW, so the share of a 20 kW power is 0.25. Callers rule out a
  // power near zero, and tick a step of no length, before the divisions here.
  return min_number(1.0f, shaft.free_capacity(Rotation) / dt / power_w);
}

/// How much of what was asked for came; 0 when nothing was asked for.
float share_of(float given, float asked) { return std::min(1.0f, max_number(given / asked, 0.0f)); }

void transmit(const Transmission& transmission, PipeNetworkRuntime& in, PipeNetworkRuntime& out, float dt) {
  if (transmission.input_power_w <= negligible_power_w || transmission.output_power_w <= negligible_power_w) return;
  const float fit = fitting_share(out, transmission.output_power_w, dt);
  // Stops before anything is drawn, so a full output shaft costs the input nothing.
  if (fit <= 0.0f) return;
  const float wanted_w = transmission.input_power_w * fit;
  // Suppose 10 kW in makes 9 kW out and half of it fits. 5 kW is asked for; if 4 kW comes, the
  // share is 0.8 * 0.5 = 0.4, and the output keeps its speed with 40 % of its torque.
  const float share = share_of(in.consume_power_for_tick(wanted_w, dt), wanted_w) * fit;
  out.drive({transmission.output.effort * share, transmission.output.flow}, dt);
}

}  // namespace

void NetworkComponents::add(const DeviceSite& site) {
  using parts::Adapter;
  const auto rating = [&](std::string_view torque_limit) {
    return TransmissionRating{site.parameter("efficiency", 1.0f), site.parameter(torque_limit, unlimited)};
  };
  switch (site.adapter) {
    case Adapter::Clutch:
      return add_bridge(site, "shaft input", "shaft output", Clutch{site.port(0), rating("maximum_torque_nm")});
    case Adapter::Gearbox:
      return add_bridge(site, "shaft input", "shaft output",
                        Gearbox{site.parameter("reduction_ratio", 1.0f), rating("maximum_output_torque_nm")});
    case Adapter::FluidPump:
      return add_bridge(site, "fluid in", "fluid out",
                        Pump{.control = site.port(0),
                             .inlet = site.inlet(1),
                             .maximum_flow_m3_s = non_negative(site.parameter("maximum_flow_m3_s", 0.0f)),
                             .maximum_pressure_rise_pa = non_negative(site.parameter("maximum_pressure_rise_pa", 0.0f)),
                             .efficiency = non_negative(site.parameter("efficiency", 1.0f))});
    case Adapter::FluidValve:
      return add_bridge(site, "fluid a", "fluid b",
                        Valve{site.port(0), non_negative(site.parameter("maximum_flow_m3_s", 0.0f)),
                              non_negative(site.parameter("reference_pressure_pa", default_reference_pressure_pa))});
    case Adapter::TorqueSensor: return add_bridge(site, "shaft a", "shaft b", TorqueSensor{site.port(0), site.port(1)});
    case Adapter::ElectricMotor: return add_motor(site);
    default: return;
  }
}

void NetworkComponents::add_bridge(const DeviceSite& site, std::string_view first_port, std::string_view second_port,
                                   Device device) {
  const NetworkSlot first = site.network(first_port);
  const NetworkSlot second = site.network(second_port);
  // A bridge with both ends on one network would only pass content to itself, so it is left out.
  if (first && second && first != second) components_.push_back({*first, *second, device});
}

void NetworkComponents::add_motor(const DeviceSite& site) {
  const NetworkSlot shaft = site.network("mechanical output");
  if (!shaft) return;
  const Motor motor{.throttle = site.port(0),
                    .enabled = site.port(1),
                    .revolutions = site.port(2),
                    .inlet = site.inlet(3),
                    .efficiency = non_negative(site.parameter("efficiency", 1.0f)),
                    .maximum_input_power_w = non_negative(site.parameter("maximum_input_power_w", 0.0f)),
                    .maximum_torque_nm = non_negative(site.parameter("maximum_torque_nm", 0.0f)),
                    .maximum_speed_rad_s = non_negative(site.parameter("maximum_speed_rad_s", 0.0f))};
  components_.push_back({*shaft, *shaft, motor});
}

void NetworkComponents::tick(const Step& step) const {
  // The devices divide by the step length, so a step of no length must end here.
  if (components_.empty() || step.dt <= 0.0f) return;
  // Kept between ticks, one for each thread, so ticks on different threads do not share it.
  thread_local PassSchedule schedule;
  schedule.start(components_.size(), step.state.pipe_networks.size());
  while (const std::optional<std::uint32_t> turn = schedule.next()) {
    const Component& component = components_[*turn];
    if (component.waits(step)) {
      schedule.wait_for(component.first);
      // Content on either side is enough for a two-way device, so it waits on both.
      if (component.works_both_ways()) schedule.wait_for(component.second);
      continue;
    }
    component.run(step);
    for (const std::uint32_t network : {component.first, component.second}) {
      if (step.pipes(network).state) schedule.filled(network);
    }
  }
}

bool NetworkComponents::Component::works_both_ways() const {
  return std::holds_alternative<Valve>(device) || std::holds_alternative<TorqueSensor>(device);
}

bool NetworkComponents::Component::waits(const Step& step) const {
  if (std::holds_alternative<Motor>(device) || step.pipes(first).state) return false;
  return !(works_both_ways() && step.pipes(second).state);
}

void NetworkComponents::Component::run(const Step& step) const {
  // Overload resolution prefers the plain lambda for a motor; the generic one serves the devices
  // that join two networks.
  match(
      device, [&](const Motor& motor) { motor.run(step, step.pipes(first)); },
      [&](const auto& bridge) { bridge.run(step, step.pipes(first), step.pipes(second)); });
}

void NetworkComponents::Clutch::run(const Step& step, PipeNetworkRuntime& in, PipeNetworkRuntime& out) const {
  if (!in.holds(Rotation)) return;
  transmit(clutch_transmission(in.state->effort_flow, step.logic().number(engagement), rating), in, out, step.dt);
}

void NetworkComponents::Gearbox::run(const Step& step, PipeNetworkRuntime& in, PipeNetworkRuntime& out) const {
  if (in.holds(Rotation))
    transmit(gearbox_transmission(in.state->effort_flow, reduction_ratio, rating), in, out, step.dt);
}

void NetworkComponents::Pump::run(const Step& step, PipeNetworkRuntime& in, PipeNetworkRuntime& out) const {
  if (!in.holds(Matter) || efficiency <= 0.0f) return;
  const float setting = as_share(step.logic().number(control));
  const float rise_pa = setting * maximum_pressure_rise_pa;
  const float flow_m3_s = setting * maximum_flow_m3_s;
  // Pressure and flow both follow the setting, so demand goes with its square: at efficiency 1,
  // 200 kPa and 0.01 m3/s take 2000 W at full setting but 500 W at half.
  const float demand_w = rise_pa * flow_m3_s / as_divisor(efficiency);
  if (demand_w <= 0.0f) return;

  // Short of power it keeps its pressure, and moves less.
  const float available_w = step.available_w(inlet);
  const float scale = share_of(non_negative(available_w), demand_w);
  const EffortFlow delivery{non_negative(in.state->effort_flow.effort) + rise_pa, flow_m3_s * scale};
  const float moved = transfer_matter(in, out, delivery, step.dt);
  // Paid after the transfer and in proportion to what moved, so a blocked outlet costs no power.
  if (moved > 0.0f) step.consume_w(inlet, rise_pa * flow_m3_s * scale / as_divisor(efficiency) * moved);
  // Records what the inlet could give, not what was drawn, so full pipes do not look like a lack
  // of power.
  step.record_demand(inlet, demand_w, min_number(available_w, demand_w));
}

void NetworkComponents::Valve::run(const Step& step, PipeNetworkRuntime& first, PipeNetworkRuntime& second) const {
  if (first.holds(Rotation) || second.holds(Rotation)) return;
  const auto pressure_pa = [](const PipeNetworkRuntime& pipes) {
    return pipes.state ? non_negative(pipes.state->effort_flow.effort) : atmospheric_pressure_pa;
  };
  // A valve runs only once at least one side has content, so the side chosen as upstream is never
  // the empty one.
  const bool runs_forward = first.state && (!second.state || pressure_pa(first) >= pressure_pa(second));
  PipeNetworkRuntime& upstream = runs_forward ? first : second;
  PipeNetworkRuntime& downstream = runs_forward ? second : first;

  const float opening = as_share(step.logic().number(control));
  const float drop_pa = std::max(pressure_pa(upstream) - pressure_pa(downstream), 0.0f);
  // From 150 kPa to 100 kPa, with a reference of 100 kPa and half opening, the push is 0.71, the
  // flow 0.35 of the maximum and the delivered pressure 125 kPa.
  const float push = std::min(1.0f, std::sqrt(drop_pa / std::max(reference_pressure_pa, 1.0f)));
  transfer_matter(upstream, downstream,
                  {pressure_pa(downstream) + opening * drop_pa, maximum_flow_m3_s * opening * push}, step.dt);
}

void NetworkComponents::TorqueSensor::run(const Step& step, PipeNetworkRuntime& first,
                                          PipeNetworkRuntime& second) const {
  // Stored energy decides the direction, with a tie going to the first side.
  const bool runs_forward = first.state && (!second.state || first.stored_amount >= second.stored_amount);
  PipeNetworkRuntime& source = runs_forward ? first : second;
  PipeNetworkRuntime& sink = runs_forward ? second : first;
  if (!source.holds(Rotation)) return;

  const EffortFlow shaft = source.state->effort_flow;
  step.logic().publish(revolutions, Number{shaft.flow / tau<float>});
  step.logic().publish(torque, Number{shaft.effort});
  const float passed_w =
      source.consume_power_for_tick(min_number(shaft.power_w(), sink.free_capacity(Rotation) / step.dt), step.dt);
  // A shaft of 200 N m at 100 rad/s carries 20 kW; with room for 5 kW it passes on 50 N m at the
  // same speed, while the readings above still show 200 N m.
  sink.drive({shaft.effort * share_of(passed_w, shaft.power_w()), shaft.flow}, step.dt);
}

EffortFlow NetworkComponents::Motor::output(const LogicNetwork& logic, float budget_w) const {
  const float setting = as_deflection(logic.number(throttle));
  const float speed_rad_s = maximum_speed_rad_s * setting;
  if (efficiency <= 0.0f || !logic.flag(enabled) || std::abs(setting) <= negligible_throttle ||
      std::abs(speed_rad_s) <= epsilon<float>) {
    return {};
  }
  // With a limit of 10 kW, 200 rad/s and efficiency 0.8, half throttle takes 5 kW and gives 4 kW
  // at 100 rad/s, so 40 N m. A budget of 2.5 kW halves the torque and leaves the speed.
  const float input_w = std::min(maximum_input_power_w * std::abs(setting), budget_w);
  const float torque_nm = std::min(input_w * as_divisor(efficiency) / std::abs(speed_rad_s), maximum_torque_nm);
  // In reverse both torque and speed are negative, so the power stays positive.
  return {std::copysign(torque_nm, setting), speed_rad_s};
}

void NetworkComponents::Motor::run(const Step& step, PipeNetworkRuntime& out) const {
  // Worked out without a budget, so the record shows the full demand even when power is short.
  const float demand_w = finite_or_zero(output(step.logic(), unlimited).power_w()) / as_divisor(efficiency);
  const EffortFlow shaft = output(step.logic(), non_negative(step.available_w(inlet)));
  const float mechanical_w = finite_or_zero(shaft.power_w());
  if (mechanical_w <= negligible_power_w) {
    step.record_demand(inlet, demand_w, 0.0f);
    step.logic().publish(revolutions, Number{0.0f});
    return;
  }

  const float fit = fitting_share(out, mechanical_w, step.dt);
  const float requested_w = mechanical_w / as_divisor(efficiency) * fit;
  const float delivered_w = step.consume_w(inlet, requested_w);
  // Demand shrinks with the room on the shaft, so a full shaft is not recorded as a shortage of
  // power.
  step.record_demand(inlet, demand_w * fit, delivered_w);
  out.drive({shaft.effort * fit * share_of(delivered_w, requested_w), shaft.flow}, step.dt);
  step.logic().publish(revolutions, Number{shaft.flow / tau<float>});
}

}  // namespace engine::systems
