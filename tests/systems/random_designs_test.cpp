#include <gmock/gmock.h>

#include "kit/results.hpp"
#include "parts/catalog.hpp"
#include "rig.hpp"
#include "support/split_mix.hpp"
#include "systems/runtime/pass_schedule.hpp"

namespace systems_tests {
namespace {

using namespace engine::parts;

class Dice {
 public:
  std::size_t below(std::size_t bound) { return random_.next() % bound; }

  template <class Items>
  auto pick(const Items& items) {
    return items[below(std::size(items))];
  }

 private:
  SplitMix64 random_;
};

/// A modded copy of a built-in part, with its ratings as large as a package may make them.
BlockKind overrated(std::string_view name) {
  PartDefinition part = block(name, {}).kind.definition();
  part.id = fmt::format("overrated:{}", name);
  if (const BlockKind known = BlockKind::from_canonical_id(part.id); known.is_installed()) return known;
  for (auto& [parameter, value] : part.simulation.parameters) {
    if (value > 1.0f) value = 3e38f;
  }
  for (auto& [parameter, range] : part.simulation.configuration) range.default_value = range.maximum = 3e38f;
  return kit::value_of(catalog().register_part(std::move(part)));
}

void wire_at_random(VehicleGrid& grid, Dice& dice) {
  const std::vector<LogicPort> ports = VehicleSystems::derive(grid).logic_network.ports();
  for (const LogicPort& to : ports) {
    for (int attempt = 0; attempt < 20; ++attempt) {
      const LogicPort from = dice.pick(ports);
      if (from.kind != to.kind || !directions_permit_link(from.kind, from.direction, to.direction)) continue;
      grid.logic_links.push_back({from.key, to.key});
      break;
    }
  }
}

/// The truck, with rows of devices and pipes beside it.
VehicleGrid random_design(Dice& dice) {
  constexpr std::string_view names[] = {
      "battery",       "beacon",        "clutch",    "electric_motor", "electric_motor", "electrical_relay",
      "fluid_pump",    "fluid_valve",   "fuel_tank", "gearbox",        "generator",      "light",
      "numeric_logic", "pidcontroller", "propeller", "radiator",       "seat",           "torque_sensor"};
  VehicleGrid grid = designs::load("truck");
  for (int row = 0; row < 12; ++row) {
    for (Cell next(0, 10, 8 * row); next.x < 12;) {
      const std::string_view name = dice.pick(names);
      const PlacedBlock device{next, dice.below(4) == 0 ? overrated(name) : block(name, {}).kind};
      next = device.cell_beyond({1, 0, 0});
      grid.blocks.insert(grid.blocks.end(), {device, block("power_pipe", next)});
      ++next.x;
    }
  }
  wire_at_random(grid, dice);
  return grid;
}

bool is_amount(float value, float limit = std::numeric_limits<float>::max()) { return value >= 0 && value <= limit; }

bool is_sound(const engine::matter::ContentMetadata& content) {
  float total = 0;
  for (const auto& share : content.composition) total += share.fraction;
  return std::abs(total - 1) < 0.001f && std::isnormal(content.temperature_k);
}

bool is_sound(const PipeNetworkRuntime& pipes) {
  if (!pipes.state) return pipes.stored_amount == 0;
  const bool is_shaft = pipes.holds(engine::matter::TransportDomain::Rotation);
  return is_amount(pipes.stored_amount, is_shaft ? pipes.energy_capacity_j : pipes.matter_capacity_m3) &&
         pipes.state->effort_flow == pipes.state->effort_flow.made_finite() && is_sound(pipes.state->content);
}

bool is_sound(const ComponentRuntime& component) {
  return match(
      component, [](const Tank& tank) { return is_amount(tank.stored_m3, tank.capacity_m3); },
      [](const Engine& engine) { return is_amount(engine.rpm) && is_amount(engine.temperature_k); },
      [](const Radiator& radiator) {
        return is_amount(radiator.stored_m3, radiator.capacity_m3) && is_sound(radiator.content);
      },
      [](const Battery& battery) {
        return is_amount(battery.stored_j, battery.capacity_j) && is_amount(battery.remaining_output_j) &&
               is_amount(battery.charging_power_w);
      },
      [](const ElectricalLoad& load) {
        return is_amount(load.delivered_power_w, load.requested_power_w) && is_amount(load.intensity, 1);
      },
      [](const PidController& pid) { return std::isfinite(pid.integral) && std::isfinite(pid.previous_error); },
      [](const auto&) { return true; });
}

void expect_savable(const VehicleSystemsRuntime& runtime) {
  for (const PipeNetworkRuntime& pipes : runtime.pipe_networks) EXPECT_TRUE(is_sound(pipes));
  for (const auto& [anchor, component] : runtime.components) EXPECT_TRUE(is_sound(component)) << component.index();
  for (PortIndex port = 0; port < runtime.logic.ports().size(); ++port) {
    const EffortFlow supply = runtime.logic.electric(port);
    EXPECT_TRUE(is_finite(glm::vec3(runtime.logic.number(port), supply.effort, supply.flow)));
  }
  for (const ElectricalCircuitDiagnostic& diagnostic : runtime.electrical_diagnostics) {
    EXPECT_TRUE(match(diagnostic, [](const auto& shortfall) { return is_amount(shortfall.requested_power_w); }));
  }
}

TEST(RandomDesigns, CanBeSavedAfterEveryTickAndGoOnAsIfTheyHadNotBeen) {
  constexpr float levels[] = {0, 0.3f, 1, 1, -1, 1e-42f, 3e38f, -3e38f, INFINITY, NAN};
  Dice dice;
  for (int design = 0; design < 60 && !HasFailure(); ++design) {
    Rig rig{random_design(dice)};
    for (int tick = 0; tick < 30; ++tick) {
      const SystemControlInput controls{dice.pick(levels), dice.below(4) > 0, dice.pick(levels), dice.below(2) > 0};
      Rig restored{rig.grid, kit::value_of(binary::decode<VehicleSystemsRuntime>(*binary::encode(rig.runtime)))};
      EXPECT_EQ(restored.tick(controls), rig.tick(controls));
      EXPECT_TRUE(restored.runtime == rig.runtime);
      expect_savable(rig.runtime);
    }
  }
}

void switch_every_relay_on_every_pass(SystemsState& state, const std::vector<Cell>& relays) {
  LogicNetwork& logic = state.logic;
  for (std::size_t pass = 0; pass < relays.size(); ++pass) {
    for (const Cell& relay : relays) {
      const bool closed = state.find_component<ElectricalRelay>(relay)->closed = logic.flag(logic.find({relay, 0}));
      logic.publish(logic.find({relay, 2}), Electric{closed ? logic.electric(logic.find({relay, 1})) : EffortFlow{}});
    }
    logic.propagate();
  }
}

std::optional<Cell> follow_links(SystemsState& state, LogicPortKey port) {
  for (std::size_t step = 0; step < state.components.size(); ++step) {
    const LogicSlot driver = state.logic.driver(state.logic.find(port));
    if (!driver) break;
    const Cell from = state.logic.ports()[*driver].key.block_coord;
    const ElectricalRelay* relay = state.find_component<ElectricalRelay>(from);
    if (!relay) return from;
    if (!relay->closed) break;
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
      const std::string_view name = index < 3 ? "battery" : index < 6 ? "push_button" : "electrical_relay";
      grid.blocks.push_back(block(name, {0, index, 0}));
      if (index >= 6) relays.emplace_back(0, index, 0);
    }
    wire_at_random(grid, dice);

    SystemsState quick = Rig{grid}.runtime;
    ElectricalSupply supply(quick, {});
    for (int round = 0; round < 5; ++round) {
      for (int index = 0; index < 3; ++index) {
        quick.logic.set({{0, index, 0}, 0}, Electric{{24, static_cast<float>(dice.below(9))}});
        quick.logic.set({{0, index + 3, 0}, 0}, OnOff{dice.below(4) > 0});
      }
      SystemsState plain = quick;
      supply.tick_relays(quick);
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
  std::array<bool, 6> is_filled{true};
  std::vector<std::uint32_t> order;

  bool try_run(std::uint32_t index) {
    const auto& [from, to, drains] = components[index];
    if (!is_filled[from]) return false;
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
      quick.try_run(*turn) ? schedule.filled(component.to) : schedule.wait_for(component.from);
    }
    for (std::uint32_t turn = 0; turn < 15 * 15; ++turn) {
      if (std::ranges::count(plain.order, turn % 15) == 0) plain.try_run(turn % 15);
    }
    ASSERT_EQ(quick.order, plain.order);
  }
}

}  // namespace
}  // namespace systems_tests
