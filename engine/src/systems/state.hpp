#pragma once

#include <cstdint>
#include <optional>
#include <utility>
#include <vector>

#include "systems/components.hpp"
#include "systems/diagnostics.hpp"
#include "systems/logic_network.hpp"
#include "systems/pipe_runtime.hpp"

namespace engine::systems {

/// A place in `SystemsState::components`.
using ComponentIndex = std::uint32_t;

/// A place in `SystemsState::pipe_networks`; none for a port that opens onto no pipe.
using NetworkSlot = std::optional<std::uint32_t>;

/// Matter that rides in a tank, a radiator or a pipe network.
struct MatterMassSample {
  parts::Cell cell;  ///< the device's anchor, or the network's first cell
  float volume_m3 = 0.0f;
  float mass_kg = 0.0f;
  matter::Substance substance = matter::Substance::Diesel;

  bool operator==(const MatterMassSample&) const = default;
};

/// All that a save keeps of a vehicle's systems. Amounts and values change; which networks, ports and components there
/// are does not.
struct SystemsState {
  std::vector<PipeNetworkRuntime> pipe_networks;
  LogicNetwork logic;
  std::vector<std::pair<parts::Cell, ComponentRuntime>> components;  ///< sorted by anchor
  std::vector<ElectricalCircuitDiagnostic> electrical_diagnostics;   ///< of the current tick

  std::optional<ComponentIndex> component_index(const parts::Cell& anchor) const;

  /// The component at an index that is known to hold this kind.
  template <class Component>
  Component& component(ComponentIndex index) {
    return std::get<Component>(components[index].second);
  }

  /// Null unless the block has a component of this kind.
  template <class Component>
  Component* find_component(const parts::Cell& anchor) {
    const std::optional<ComponentIndex> index = component_index(anchor);
    return index ? std::get_if<Component>(&components[*index].second) : nullptr;
  }

  /// Sorted by cell, then substance.
  std::vector<MatterMassSample> matter_mass_samples() const;

  bool operator==(const SystemsState&) const = default;
};

constexpr auto schema_of(schema::Of<SystemsState>) {
  using Self = SystemsState;
  return schema::record("SystemsState", QM_FIELD(pipe_networks), QM_FIELD(logic), QM_FIELD(components),
                        QM_FIELD(electrical_diagnostics));
}

/// Whether a saved state has the networks, ports, links and kinds of component that its design has with the parts
/// installed today. Amounts are not compared. Only then may it take the place of the fresh one.
Result<> validate_restore_topology(const SystemsState& saved, const SystemsState& fresh);

}  // namespace engine::systems
