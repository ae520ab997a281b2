/*
 * Compares two fast algorithms with plain, exhaustive versions of themselves on random designs. In
 * the first test an ElectricalSupply switches relays on one copy of the state while a full sweep
 * does so on another, and both must end equal. In the second, PassSchedule picks which component
 * to try next, and the resulting order must match repeated passes over all components. Only the
 * plain versions define the right answer here, so keep them simple.
 */
#include "designs/random_designs.hpp"

#include <algorithm>

#include <gtest/gtest.h>

#include "rig.hpp"
#include "systems/runtime/pass_schedule.hpp"

namespace systems_tests {
namespace {

using namespace engine::parts;

using designs::Dice;

void switch_every_relay_on_every_pass(SystemsState& state, const std::vector<Cell>& relays) {
  LogicNetwork& logic = state.logic;
  // A change crosses one link for each propagate, so a chain needs as many passes as it has relays
  // to carry a change from end to end.
  for (std::size_t pass = 0; pass < relays.size(); ++pass) {
    for (const Cell& relay : relays) {
      // An open relay still publishes, with zero effort and flow, so that what it passed on before
      // is replaced.
      const bool closed = state.find_component<ElectricalRelay>(relay)->closed = logic.flag(logic.find({relay, 0}));
      logic.publish(logic.find({relay, 2}), Electric{closed ? logic.electric(logic.find({relay, 1})) : EffortFlow{}});
    }
    logic.propagate();
  }
}

std::optional<Cell> follow_links(SystemsState& state, LogicPortKey port) {
  // Relays may be wired in a ring, so the walk ends after as many steps as there are components.
  for (std::size_t step = 0; step < state.components.size(); ++step) {
    const LogicSlot driver = state.logic.driver(state.logic.find(port));
    if (!driver) break;
    const Cell from = state.logic.ports()[*driver].key.block_coord;
    const ElectricalRelay* relay = state.find_component<ElectricalRelay>(from);
    if (!relay) return from;
    if (!relay->closed) break;
    // Goes on from the input side of the closed relay, towards whatever feeds it.
    port = {from, 1};
  }
  return std::nullopt;
}

TEST(RandomDesigns, RelaysThatSkipWhatHasNotChangedAgreeWithFullPasses) {
  Dice dice;
  for (int design = 0; design < 200; ++design) {
    VehicleGrid grid;
    std::vector<Cell> relays;
    for (int index = 0; index < 16; ++index) {
      // Cells 0 to 2 hold batteries, 3 to 5 buttons and 6 to 15 relays; the loops below rely on
      // these ranges.
      const std::string_view name = index < 3 ? "battery" : index < 6 ? "push_button" : "electrical_relay";
      grid.blocks.push_back(block(name, {0, index, 0}));
      if (index >= 6) relays.emplace_back(0, index, 0);
    }
    wire_at_random(grid, dice);

    SystemsState quick = Rig{grid}.runtime;
    // Lives through all the rounds, so whatever it remembers from one round is put to the test in
    // the next.
    ElectricalSupply supply(quick, {});
    for (int round = 0; round < 5; ++round) {
      for (int index = 0; index < 3; ++index) {
        // A flow of 0 is among the choices, so batteries with nothing to give occur too.
        quick.logic.set({{0, index, 0}, 0}, Electric{{24, static_cast<float>(dice.below(9))}});
        quick.logic.set({{0, index + 3, 0}, 0}, OnOff{dice.below(4) > 0});
      }
      // Copied after the new inputs are set and before either side ticks, so both start from the
      // same state.
      SystemsState plain = quick;
      supply.tick_electrical_relays(quick);
      switch_every_relay_on_every_pass(plain, relays);
      ASSERT_TRUE(quick == plain);
      for (const Cell& relay : relays) {
        ASSERT_EQ(supply.source_block(quick, quick.logic.find({relay, 1})), follow_links(plain, {relay, 1}));
      }
    }
  }
}

/// Components that each need one network filled, perhaps drain it, and fill another.
struct Handovers {
  struct Handover {
    std::uint32_t from;
    std::uint32_t to;
    bool drains;
  };

  std::vector<Handover> components;
  // Only network 0 starts filled; the other five wait for a component to fill them.
  std::array<bool, 6> is_filled{true};
  std::vector<std::uint32_t> order;

  bool try_run(std::uint32_t index) {
    const auto& [from, to, drains] = components[index];
    if (!is_filled[from]) return false;
    // Drains before it fills, so a component whose two networks are the same leaves it filled.
    is_filled[from] = !drains;
    is_filled[to] = true;
    order.push_back(index);
    return true;
  }
};

TEST(RandomDesigns, TheScheduleRunsComponentsInTheOrderOfFullPasses) {
  Dice dice;
  PassSchedule schedule;
  const auto any_network = [&] { return static_cast<std::uint32_t>(dice.below(6)); };
  for (int design = 0; design < 500; ++design) {
    Handovers quick;
    while (quick.components.size() < 15) quick.components.push_back({any_network(), any_network(), dice.below(3) > 0});
    Handovers plain = quick;

    schedule.start(15, 6);
    while (const auto turn = schedule.next()) {
      const auto& component = quick.components[*turn];
      // A component that ran wakes those waiting for its target, and one that could not run waits
      // for its source.
      quick.try_run(*turn) ? schedule.filled(component.to) : schedule.wait_for(component.from);
    }
    // Each sweep that changes anything runs at least one component, so 15 sweeps are enough for 15
    // components. Those that already ran are skipped.
    for (std::uint32_t turn = 0; turn < 15 * 15; ++turn) {
      if (std::ranges::count(plain.order, turn % 15) == 0) plain.try_run(turn % 15);
    }
    ASSERT_EQ(quick.order, plain.order);
  }
}

}  // namespace
}  // namespace systems_tests
