/*
 * Takes power off the shafts and turns it, with the control signals, into the tick's output for
 * wheels, propulsors and control surfaces. Shares come from the load counts made per network at
 * construction, and parts draw in the order they were added.
 */
#include "systems/runtime/drives.hpp"

#include "systems/quantities.hpp"

namespace engine::systems {

Drives::Drives(const std::vector<PipeNetworkRuntime>& networks) {
  for (const PipeNetworkRuntime& pipes : networks) {
    const auto count = std::ranges::count(pipes.network.ports, driven_shaft_port, &parts::TransportPort::name);
    load_counts_.push_back(static_cast<float>(count));
  }
}

void Drives::add(const DeviceSite& site) {
  if (site.adapter == parts::Adapter::ControlSurface || site.adapter == parts::Adapter::Rudder) {
    surfaces_.push_back({site.block.coord, site.port(0)});
  }
  if (!is_wheel(site.adapter) && !is_propulsor(site.adapter)) return;
  if (const NetworkSlot shaft = site.network(driven_shaft_port)) {
    driven_.push_back({site.block.coord, *shaft, site.port(0), is_wheel(site.adapter)});
  }
}

SystemsTickOutput Drives::tick(const Step& step, const SystemControlInput& controls) const {
  SystemsTickOutput output;
  for (const DrivenPart& part : driven_) {
    PipeNetworkRuntime& pipes = step.pipes(part.shaft);
    // A part on a shaft without rotation gets no entry in the output.
    if (!pipes.holds(matter::TransportDomain::Rotation)) continue;
    const EffortFlow shaft = pipes.state->effort_flow;
    const float load_count = load_counts_[part.shaft];
    const float due_w = shaft.power_w() / load_count;
    const float power_w = pipes.consume_power_for_tick(due_w, step.dt);
    if (part.is_wheel) {
      // A shaft with 300 N m at 100 rad/s and three loads owes each part 10 kW. If only 5 kW
      // comes, a wheel gets 300 * 0.5 / 3 = 50 N m, while the speed passed on stays the same.
      const float torque_nm = shaft.effort * (due_w > 0.0f ? power_w / due_w : 0.0f) / load_count;
      output.wheel_drives.push_back({part.anchor, torque_nm, shaft.flow, controls.steering, controls.brake});
    } else {
      output.propulsor_drives.push_back(
          {part.anchor, power_w, shaft.flow, as_deflection(step.logic().number(part.control))});
    }
  }
  for (const auto& [anchor, deflection] : surfaces_) {
    output.surface_controls.push_back({anchor, as_deflection(step.logic().number(deflection))});
  }
  return output;
}

}  // namespace engine::systems
