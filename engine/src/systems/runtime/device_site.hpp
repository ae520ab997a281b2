#pragma once

#include <algorithm>
#include <cstdint>
#include <optional>
#include <string_view>

#include "parts/grid.hpp"
#include "systems/electrical_supply.hpp"
#include "systems/network_index.hpp"
#include "systems/state.hpp"

namespace engine::systems {

/// One block, while a family of devices looks up all that it will need of it on every tick.
struct DeviceSite {
  const parts::PlacedBlock& block;
  parts::Adapter adapter;
  const SystemsState& state;
  const NetworkIndex& networks;
  const parts::ParameterIndex& parameters;

  NetworkSlot network(std::string_view port) const { return networks.find(block.coord, port); }
  LogicSlot port(std::uint8_t index) const { return state.logic.find({block.coord, index}); }
  PowerInlet inlet(std::uint8_t index) const { return PowerInlet::of(state.logic, block.coord, index); }
  float parameter(std::string_view name, float absent) const { return parameters.find(block, name).value_or(absent); }

  /// None unless the block has a component of this kind.
  template <class Component>
  std::optional<ComponentIndex> component() const {
    const std::optional<ComponentIndex> index = state.component_index(block.coord);
    return index && std::holds_alternative<Component>(state.components[*index].second) ? index : std::nullopt;
  }
};

/// What the devices work on during one tick.
struct Step {
  SystemsState& state;
  ElectricalSupply& supply;
  float dt;  ///< seconds, never negative

  LogicNetwork& logic() const { return state.logic; }
  PipeNetworkRuntime& pipes(std::uint32_t network) const { return state.pipe_networks[network]; }

  float available_w(const PowerInlet& inlet) const { return supply.available_w(state, inlet, dt); }
  float consume_w(const PowerInlet& inlet, float requested_w) const {
    return supply.consume_w(state, inlet, requested_w, dt);
  }
  void record_demand(const PowerInlet& inlet, float requested_w, float delivered_w) const {
    supply.record_demand(state, inlet, requested_w, delivered_w);
  }

  /// The flow that moves this volume within the step.
  float flow_m3_s(float volume_m3) const { return volume_m3 / std::max(dt, 1e-6f); }
};

}  // namespace engine::systems
