/*
 * Sorts a vehicle's blocks into device families and runs those families in a fixed order each
 * tick. Controls, sensor samples and battery offers are propagated first, so logic acts on this
 * tick's inputs. Fluid supplies come before the engines, the engines before the generators'
 * offers, and the loads after those offers have settled. Coolant returns and the drives come last.
 */
#include "systems/runtime/devices.hpp"

#include <algorithm>

namespace engine::systems {

Devices::Devices(const parts::VehicleGrid& grid, const SystemsState& state, const NetworkIndex& networks)
    : engines_(state.pipe_networks), drives_(state.pipe_networks) {
  std::vector<parts::PlacedBlock> blocks = grid.blocks;
  // Sorting a copy gives each family its blocks in coordinate order and leaves the grid as it was.
  std::ranges::stable_sort(blocks, parts::CellOrder{}, &parts::PlacedBlock::coord);
  const parts::ParameterIndex parameters(grid);
  for (const parts::PlacedBlock& block : blocks) {
    const DeviceSite site{block, block.kind.adapter(), state, networks, parameters};
    if (site.adapter == parts::Adapter::Other) continue;
    control_blocks_.add(site);
    logic_devices_.add(site);
    fluid_devices_.add(site);
    engines_.add(site);
    electrical_devices_.add(site);
    network_components_.add(site);
    drives_.add(site);
  }
}

SystemsTickOutput Devices::tick(const Step& step, SystemControlInput controls, const SensorSamples& samples) const {
  controls.throttle = finite_or_zero(controls.throttle);
  controls.steering = finite_or_zero(controls.steering);
  const auto settle_signals = [&] {
    step.logic().propagate();
    step.supply.tick_electrical_relays(step.state);
  };

  control_blocks_.publish(step.logic(), controls, samples);
  electrical_devices_.offer_batteries(step);
  step.logic().propagate();
  logic_devices_.tick(step);
  settle_signals();

  fluid_devices_.feed_networks(step);
  engines_.tick(step);
  electrical_devices_.offer_generators(step);
  settle_signals();

  electrical_devices_.charge_batteries(step);
  electrical_devices_.light_lamps(step);
  network_components_.tick(step);
  fluid_devices_.return_coolant(step);
  return drives_.tick(step, controls);
}

}  // namespace engine::systems
