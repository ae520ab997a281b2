#pragma once

#include <cstdint>
#include <optional>
#include <vector>

#include "systems/network_index.hpp"
#include "systems/state.hpp"

namespace engine::systems {

/// A load's electric input, looked up once.
struct PowerInlet {
  parts::Cell block;
  LogicSlot drawn;     ///< the port that it draws through
  LogicSlot reported;  ///< the port whose source a shortfall names

  static PowerInlet of(const LogicNetwork& logic, const parts::Cell& block, std::uint8_t index) {
    return {block, logic.find({block, index}), logic.find_power_input(block)};
  }
};

/// Power is a chain, not a circuit: each load has at most one source, a battery or a generator, found by following its
/// link back through closed relays. Loads draw in turn from what their source has left for the tick.
///
/// It is an index over one `SystemsState`, which each call must be given.
class ElectricalSupply {
 public:
  ElectricalSupply() = default;
  ElectricalSupply(const SystemsState& state, const NetworkIndex& networks);

  /// The anchor of the source that feeds the port.
  std::optional<parts::Cell> source_block(const SystemsState& state, LogicSlot port) const;

  float available_w(const SystemsState& state, const PowerInlet& inlet, float dt) const;

  /// Drains the source, and returns the power delivered.
  float consume_w(SystemsState& state, const PowerInlet& inlet, float requested_w, float dt) const;

  /// Adds a diagnostic if the load got less than it asked for.
  void record_demand(SystemsState& state, const PowerInlet& inlet, float requested_w, float delivered_w) const;

  /// Switches the relays and propagates, once for each relay, so that power crosses the longest chain within the call.
  void tick_electrical_relays(SystemsState& state);

 private:
  struct Source {
    ComponentIndex component;
    NetworkSlot shaft;  ///< of a generator
  };

  struct Relay {
    ComponentIndex component;
    LogicSlot enable;
    LogicSlot supply_in;
    LogicSlot supply_out;
    std::optional<Source> source;  ///< what it passes on, as the relays now stand
  };

  /// What a port is to the supply.
  struct Terminal {
    std::optional<Source> source;
    std::optional<std::uint32_t> relay_out;
    std::optional<std::uint32_t> relay_in;  ///< for the enable signal too
  };

  void add_relay(const LogicNetwork& logic, const parts::Cell& anchor, ComponentIndex component);
  std::optional<Source> source_of(const SystemsState& state, LogicSlot port) const;
  static bool switch_relay(SystemsState& state, const Relay& relay);
  void trace_relay_sources(const SystemsState& state);

  std::vector<Relay> relays_;
  std::vector<Terminal> terminals_;  ///< one for each logic port
  std::vector<PortIndex> changed_;   ///< kept only for its storage
};

}  // namespace engine::systems
