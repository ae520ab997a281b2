/*
 * Times a vehicle's systems: ticks of a truck and of a long relay chain, and the derivation of
 * systems from a grid of blocks. Grids and runtimes are built before the loops. A runtime keeps
 * its state between ticks, so the loops change something on each pass to keep the work going.
 */
#include <benchmark/benchmark.h>

#include "designs/designs.hpp"
#include "systems/runtime.hpp"

namespace {

using namespace engine::parts;
using namespace engine::systems;
using designs::block;

constexpr float dt = 0.02f;

void truck_tick(benchmark::State& state) {
  const VehicleGrid grid = designs::load("truck");
  VehicleSystemsRuntime runtime(VehicleSystems::derive(grid), grid);
  // The pointer is used unchecked, so the truck design has to keep a tank at this cell.
  Tank& tank = *runtime.find_component<Tank>({-2, 3, 0});
  for (auto _ : state) {
    // Refilled on every pass, so that the truck does not run dry however many iterations are run.
    tank.stored_m3 = tank.capacity_m3;
    const SystemsTickOutput output = runtime.tick_with_sensors(grid, {.throttle = 1, .starter = true}, {}, dt);
    ensure(output.wheel_drives.size() == 4, "the truck is driving");
  }
}
BENCHMARK(truck_tick)->Name("systems/truck_tick")->UseRealTime()->Unit(benchmark::kMicrosecond);

/// Rows of ten blocks, each with a motor that drives a propeller through a clutch, on two networks and three links.
VehicleGrid drive_lines(int block_count) {
  constexpr std::string_view row[] = {"throttle_lever", "push_button", "electric_motor", "power_pipe", "power_pipe",
                                      "clutch",         "power_pipe",  "propeller",      "structural", "structural"};
  VehicleGrid grid;
  for (int line = 0; line < block_count / 10; ++line) {
    const auto at = [&](int x) { return Cell(x, line / 25 * 2, line % 25 * 2); };
    for (int x = 0; x < 10; ++x) grid.blocks.push_back(block(row[x], at(x) - Cell(0, x == 7, x == 7)));
    // The lever feeds the motor's port 0 and the clutch, the button the motor's port 1. That makes
    // two sources and three links.
    grid.logic_links.insert(grid.logic_links.end(),
                            {{{at(0), 0}, {at(2), 0}}, {{at(1), 0}, {at(2), 1}}, {{at(0), 0}, {at(5), 0}}});
  }
  return grid;
}

void derive(benchmark::State& state) {
  const VehicleGrid grid = drive_lines(static_cast<int>(state.range()));
  for (auto _ : state) ensure(VehicleSystems::derive(grid).diagnostics.empty(), "every port has its pipe");
}
BENCHMARK(derive)->Name("systems/derive")->Arg(500)->Arg(5000)->UseRealTime()->Unit(benchmark::kMicrosecond);

/// Power has to cross the whole chain anew on every second tick.
void relay_chain_tick(benchmark::State& state) {
  const Cell button(0, 1, 0);
  VehicleGrid grid{{block("battery", {0, 2, 0}), block("push_button", button)}};
  // The port that feeds the next relay: first the battery's, then port 2 of the relay just added.
  // The links thus run battery to relay 0, relay 0 to relay 1 and so on, while the button is
  // linked to port 0 of every relay.
  LogicPortKey supply{{0, 2, 0}, 0};
  for (Cell relay; relay.x < state.range(); ++relay.x) {
    grid.blocks.push_back(block("electrical_relay", relay));
    grid.logic_links.insert(grid.logic_links.end(), {{{button, 0}, {relay, 0}}, {supply, {relay, 1}}});
    supply = {relay, 2};
  }
  VehicleSystemsRuntime runtime(VehicleSystems::derive(grid), grid);
  SystemControlInput controls;
  for (auto _ : state) {
    controls.starter = !controls.starter;
    benchmark::DoNotOptimize(runtime.tick_with_sensors(grid, controls, {}, dt));
  }
}
BENCHMARK(relay_chain_tick)
    ->Name("systems/relay_chain_tick")
    ->Arg(500)
    ->Arg(5000)
    ->UseRealTime()
    ->Unit(benchmark::kMicrosecond);

}  // namespace
