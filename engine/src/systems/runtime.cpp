/*
 * Builds a vehicle's running state from its topology and grid, or from a stored state, and
 * advances it. Both ways end in the constructor that takes a `SystemsState`, which puts the
 * components in order before the electrical supply is set up. The device lists are made later, by
 * the first tick, and the calls for electric power pass on to the same supply that the tick uses.
 */
#include "systems/runtime.hpp"

#include <algorithm>

#include "systems/runtime/devices.hpp"

namespace engine::systems {
namespace {

using parts::Cell;

SystemsState initial_state(const VehicleSystems& topology, const parts::VehicleGrid& grid) {
  SystemsState state{.logic = topology.logic_network};
  for (const PipeNetwork& network : topology.pipe_networks) state.pipe_networks.emplace_back(network);
  for (const parts::PlacedBlock& block : grid.blocks) {
    if (std::optional<ComponentRuntime> component = initial_component(block.kind.definition())) {
      state.components.emplace_back(block.coord, *std::move(component));
    }
  }
  return state;
}

}  // namespace

VehicleSystemsRuntime::VehicleSystemsRuntime(const VehicleSystems& topology, const parts::VehicleGrid& grid)
    : VehicleSystemsRuntime(initial_state(topology, grid)) {}

VehicleSystemsRuntime::VehicleSystemsRuntime(SystemsState state)
    : SystemsState(std::move(state)), networks_(pipe_networks) {
  const auto anchor = [](const auto& entry) { return entry.first; };
  // The reversal puts later entries first, the stable sort keeps that order within an anchor, and
  // `unique` keeps the first of each run. From A1, B1, A2 come A2, B1, A1, then A2, A1, B1, and
  // finally A2, B1.
  std::ranges::reverse(components);
  std::ranges::stable_sort(components, parts::CellOrder{}, anchor);
  components.erase(std::ranges::unique(components, {}, anchor).begin(), components.end());
  // Comes last so that it is built from the sorted components, with duplicates gone.
  supply_ = ElectricalSupply(*this, networks_);
}

SystemsTickOutput VehicleSystemsRuntime::tick_with_sensors(const parts::VehicleGrid& grid,
                                                           const SystemControlInput& controls,
                                                           const SensorSamples& samples, float dt) {
  // The null check is needed besides the revision, because `grid_revision_` starts at 0 and a grid
  // may have that revision too.
  if (!devices_ || grid_revision_ != grid.revision) {
    // Makes a new object instead of changing the old one, which copies of this runtime may still
    // share.
    devices_ = std::make_shared<const Devices>(grid, *this, networks_);
    grid_revision_ = grid.revision;
  }
  electrical_diagnostics.clear();
  return devices_->tick({*this, supply_, max_number(dt, 0.0f)}, controls, samples);
}

std::optional<parts::LogicPortKey> VehicleSystemsRuntime::electric_source(const parts::LogicPortKey& key) const {
  // Names port 0 of the source block; without a source the result stays empty.
  return supply_.source_block(*this, logic.find(key)).transform([](Cell block) {
    return parts::LogicPortKey{block, 0};
  });
}

float VehicleSystemsRuntime::available_electric_power_w(const Cell& block, std::uint8_t index, float dt) const {
  return supply_.available_w(*this, PowerInlet::of(logic, block, index), dt);
}

float VehicleSystemsRuntime::consume_electric_power_w(const Cell& block, std::uint8_t index, float requested_w,
                                                      float dt) {
  return supply_.consume_w(*this, PowerInlet::of(logic, block, index), requested_w, dt);
}

void VehicleSystemsRuntime::record_electrical_demand(const Cell& block, float requested_w, float delivered_w) {
  supply_.record_demand(*this, {.block = block, .reported = logic.find_power_input(block)}, requested_w, delivered_w);
}

}  // namespace engine::systems

using engine::systems::SystemsState;
using engine::systems::VehicleSystemsRuntime;

void binary::Codec<VehicleSystemsRuntime>::read(Reader& reader, VehicleSystemsRuntime& runtime) {
  // Going through the constructor rebuilds the indexes and leaves `devices_` null, so the next
  // tick makes the device lists afresh.
  runtime = VehicleSystemsRuntime(reader.read<SystemsState>());
}

void binary::Codec<VehicleSystemsRuntime>::write(Writer& writer, const VehicleSystemsRuntime& runtime) {
  writer.write<SystemsState>(runtime);
}
