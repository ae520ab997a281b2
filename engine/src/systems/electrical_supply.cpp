/*
 * Finds which battery or generator feeds a load, and draws the load's power from it. The
 * constructor indexes sources and relays by logic port; ticking the relays then updates their
 * outputs and, after a change, the source each one passes on. Loads ask what is available, consume
 * it and record a shortfall, and each draw lowers what the next load finds. The index stores
 * positions in the state's lists, so it must be rebuilt when components or ports are added,
 * removed or reordered.
 */
#include "systems/electrical_supply.hpp"

#include "systems/quantities.hpp"

namespace engine::systems {
namespace {

// Keeps rounding differences from being reported as a shortage.
constexpr float negligible_power_w = 0.0001f;

}  // namespace

ElectricalSupply::ElectricalSupply(const SystemsState& state, const NetworkIndex& networks)
    : terminals_(state.logic.ports().size()) {
  for (ComponentIndex index = 0; index < state.components.size(); ++index) {
    const auto& [anchor, device] = state.components[index];
    if (std::holds_alternative<ElectricalRelay>(device)) add_relay(state.logic, anchor, index);
    if (!std::holds_alternative<Battery>(device) && !std::holds_alternative<Generator>(device)) continue;
    // A source delivers through its port 0; without that port it feeds nothing.
    if (const LogicSlot outlet = state.logic.find({anchor, 0})) {
      terminals_[*outlet].source = Source{index, networks.find(anchor, driven_shaft_port)};
    }
  }
  // Must come last, since the trace reads the terminals that the loop fills in.
  trace_relay_sources(state);
}

std::optional<parts::Cell> ElectricalSupply::source_block(const SystemsState& state, LogicSlot port) const {
  return source_of(state, port).transform([&](Source source) { return state.components[source.component].first; });
}

float ElectricalSupply::available_w(const SystemsState& state, const PowerInlet& inlet, float dt) const {
  const float port_w = state.logic.electric(inlet.drawn).power_w();
  const std::optional<Source> source = source_of(state, inlet.drawn);
  // Written as a negation so that a NaN dt also takes this way out, before the divisions by dt.
  if (!source || !(dt > 0.0f)) return port_w;

  const ComponentRuntime& device = state.components[source->component].second;
  // A charging link overwrites the value on a battery's port, so the value says nothing about the battery itself.
  if (const auto* battery = std::get_if<Battery>(&device)) {
    // With 24 V, 10 A and 6 J left at a dt of 0.05 s, the rating allows 240 W but the energy only
    // 120 W, so 120 W is available.
    return min_number(battery->maximum_power_w(), battery->remaining_output_j / dt);
  }
  if (!source->shaft) return 0.0f;
  // The shaft's stored energy sets the limit: 10 J over 0.05 s at an efficiency of 0.5 allow 100
  // W, unless the port carries less.
  return min_number(port_w,
                    state.pipe_networks[*source->shaft].stored_amount / dt * std::get<Generator>(device).efficiency);
}

float ElectricalSupply::consume_w(SystemsState& state, const PowerInlet& inlet, float requested_w, float dt) const {
  const float delivered_w = min_number(available_w(state, inlet, dt), max_number(requested_w, 0.0f));
  const std::optional<Source> source = source_of(state, inlet.drawn);
  // Without a source there is nothing to drain, and the power on the port counts as delivered.
  if (!source) return delivered_w;

  ComponentRuntime& device = state.components[source->component].second;
  if (auto* battery = std::get_if<Battery>(&device)) {
    const float energy_j = max_number(dt, 0.0f) * delivered_w;
    battery->stored_j = max_number(battery->stored_j - energy_j, 0.0f);
    battery->remaining_output_j = max_number(battery->remaining_output_j - energy_j, 0.0f);
    return delivered_w;
  }
  if (!source->shaft || !(dt > 0.0f)) return 0.0f;
  const float efficiency = as_divisor(std::get<Generator>(device).efficiency);
  const float taken_j = state.pipe_networks[*source->shaft].drain(delivered_w / efficiency * dt);
  // Reports what the shaft really gave. Delivering 100 W for 0.05 s at 0.5 asks for 10 J; if only
  // 6 J are taken, the result is 60 W.
  return min_number(delivered_w, efficiency * taken_j / dt);
}

void ElectricalSupply::record_demand(SystemsState& state, const PowerInlet& inlet, float requested_w,
                                     float delivered_w) const {
  requested_w = non_negative(requested_w);
  delivered_w = non_negative(delivered_w);
  if (requested_w <= delivered_w + negligible_power_w) return;
  // A source that is connected but gives nothing still counts as limited; Unpowered is for a port
  // that leads to no source.
  if (const std::optional<parts::Cell> source = source_block(state, inlet.reported)) {
    state.electrical_diagnostics.push_back(PowerLimited{inlet.block, *source, requested_w, delivered_w});
  } else {
    state.electrical_diagnostics.push_back(Unpowered{inlet.block, requested_w});
  }
}

void ElectricalSupply::tick_electrical_relays(SystemsState& state) {
  bool any_switched = false;
  // The operator does not short-circuit, so every relay is switched even after one has changed.
  for (const Relay& relay : relays_) any_switched |= switch_relay(state, relay);
  std::span<const PortIndex> arrived = state.logic.propagate();

  // The later passes visit only what the pass before them changed; the rest would come out the same.
  for (std::size_t pass = 1; pass < relays_.size() && !arrived.empty(); ++pass) {
    // The span may refer to storage that the next propagation overwrites, and relay outputs must
    // be added to the list, so it is copied first.
    changed_.assign(arrived.begin(), arrived.end());
    for (const PortIndex port : arrived) {
      if (!terminals_[port].relay_in) continue;
      const Relay& relay = relays_[*terminals_[port].relay_in];
      any_switched |= switch_relay(state, relay);
      // The relay has just published on this port, so the ports listening to it must be visited as
      // well.
      if (relay.supply_out) changed_.push_back(*relay.supply_out);
    }
    arrived = state.logic.propagate_from(changed_);
  }
  if (any_switched) trace_relay_sources(state);
}

void ElectricalSupply::add_relay(const LogicNetwork& logic, const parts::Cell& anchor, ComponentIndex component) {
  const auto number = static_cast<std::uint32_t>(relays_.size());
  // Ports 0, 1 and 2 are the enable signal, the supply in and the supply out. The first two both
  // lead back to the relay, so a change on either switches it again.
  const Relay relay{component, logic.find({anchor, 0}), logic.find({anchor, 1}), logic.find({anchor, 2})};
  if (relay.enable) terminals_[*relay.enable].relay_in = number;
  if (relay.supply_in) terminals_[*relay.supply_in].relay_in = number;
  if (relay.supply_out) terminals_[*relay.supply_out].relay_out = number;
  relays_.push_back(relay);
}

std::optional<ElectricalSupply::Source> ElectricalSupply::source_of(const SystemsState& state, LogicSlot port) const {
  const LogicSlot driver = state.logic.driver(port);
  if (!driver) return std::nullopt;
  const Terminal& terminal = terminals_[*driver];
  // A relay's output answers with the source cached by the last trace, so no chain is walked here.
  return terminal.relay_out ? relays_[*terminal.relay_out].source : terminal.source;
}

/// Returns whether the relay opened or closed.
bool ElectricalSupply::switch_relay(SystemsState& state, const Relay& relay) {
  const bool closed = state.logic.flag(relay.enable);
  // An open relay publishes zero, so that no earlier power stays on its output.
  state.logic.publish(relay.supply_out, Electric{closed ? state.logic.electric(relay.supply_in) : EffortFlow{}});
  return std::exchange(state.component<ElectricalRelay>(relay.component).closed, closed) != closed;
}

/// Walks up from each relay to one that was seen before, then hands the source back down. Relays in a loop get none.
void ElectricalSupply::trace_relay_sources(const SystemsState& state) {
  for (Relay& relay : relays_) relay.source.reset();
  std::vector<bool> seen(relays_.size());
  std::vector<Relay*> chain;
  for (std::uint32_t start = 0; start < relays_.size(); ++start) {
    for (std::optional<std::uint32_t> next = start; next && !seen[*next];) {
      seen[*next] = true;
      Relay& relay = relays_[*next];
      // An open relay ends the walk and keeps no source, so the closed relays fed by it get none
      // either.
      if (!std::get<ElectricalRelay>(state.components[relay.component].second).closed) break;
      chain.push_back(&relay);
      next = state.logic.driver(relay.supply_in).and_then([&](PortIndex port) { return terminals_[port].relay_out; });
    }
    // Unwinds from the supply end, so that each relay reads an upstream one already settled. For
    // battery, A, B, C walked from C, A gets the battery first, then B, then C.
    for (; !chain.empty(); chain.pop_back()) chain.back()->source = source_of(state, chain.back()->supply_in);
  }
}

}  // namespace engine::systems
