#include <fstream>

#include <benchmark/benchmark.h>
#include <unistd.h>

#include "designs/designs.hpp"
#include "figures.hpp"
#include "kit/results.hpp"
#include "server/seats.hpp"
#include "server/vehicle_phases.hpp"
#include "server_fixtures/test_world.hpp"
#include "support/pool.hpp"

namespace game::server {
namespace {

using kit::value_of;

/// Trucks at full throttle in rows beside the starter base, in the town and on its streets.
std::vector<VehicleId> add_fleet(TestWorld& world, PeerId owner, int count, const glm::vec2& corner_m = {-240, -240}) {
  const parts::VehicleGrid truck = designs::load("truck");
  std::vector<VehicleId> fleet;
  for (int index = 0; index < count; ++index) {
    const glm::vec2 place_m = corner_m + 15.0f * glm::vec2(index % 32, index / 32);
    fleet.push_back(world.add_vehicle(owner, truck, TestWorld::above_ground(world.yard(), place_m.x, place_m.y)));
    world.frame(fleet.back()).controls = {.throttle = 1.0f, .starter = true};
  }
  return fleet;
}

void time_vehicle_phases(benchmark::State& state) {
  TestWorld world;
  add_fleet(world, world.connect("owner"), static_cast<int>(state.range(0)));
  world.tick(50);
  for (auto _ : state) {
    VehiclePhases vehicles(world.session(), world.server().geography(), world.server().weather());
    vehicles.run_systems();
    vehicles.gather_environment_forces();
    vehicles.integrate();
    vehicles.resolve_collisions();
  }
}

void fleet(benchmark::State& state) {
  worldgen::canonical_planet_inhabited();
  pool::run_with_workers(1, [&] { time_vehicle_phases(state); });
}
BENCHMARK(fleet)->Name("server/fleet")->Arg(64)->MinTime(1)->UseRealTime()->Unit(benchmark::kMillisecond);
BENCHMARK(time_vehicle_phases)
    ->Name("server/fleet_parallel")
    ->Arg(1024)
    ->MinTime(1)
    ->UseRealTime()
    ->Unit(benchmark::kMillisecond);

double resident_mb() {
  double total_pages = 0.0, resident_pages = 0.0;
  std::ifstream("/proc/self/statm") >> total_pages >> resident_pages;
  return resident_pages * static_cast<double>(::getpagesize()) / (1 << 20);
}

void whole_tick(benchmark::State& state) {
  constexpr int peer_count = 8;
  constexpr int tick_count = 6000;
  TestWorld world;
  for (int index = 0; index < peer_count; ++index) {
    const PeerId peer = world.enter_game(std::to_string(index));
    const std::vector<VehicleId> pair = add_fleet(world, peer, 2, {500.0f * static_cast<float>(index - 4), 600.0f});
    value_of(take_seat(world.session(), world.player(peer), pair.front(), 5000.0f));
  }
  world.tick(2);

  std::vector<double> ticks_ms;
  for (auto _ : state) {
    for (int tick = 0; tick < tick_count; ++tick) {
      world.tick();
      ticks_ms.push_back(world.server().last_tick().total_tick_ms);
    }
  }
  std::uint64_t crossings = 0;
  for (const auto& [id, frame] : world.session().frames) crossings += frame.region.revision;
  state.counters = {{"median_ms", percentile(ticks_ms, 0.5)},
                    {"p99_ms", percentile(ticks_ms, 0.99)},
                    {"max_ms", percentile(ticks_ms, 1.0)},
                    {"rss_mb", resident_mb()},
                    {"tile_crossings", static_cast<double>(crossings)}};
}
BENCHMARK(whole_tick)->Name("server/tick")->MinTime(0.001)->UseRealTime()->Unit(benchmark::kSecond);

void capture(benchmark::State& state) {
  TestWorld world;
  add_fleet(world, world.enter_game("owner"), 16);
  world.tick();
  for (auto _ : state) benchmark::DoNotOptimize(world.server().capture_session());
}
BENCHMARK(capture)->Name("server/capture")->UseRealTime()->Unit(benchmark::kMillisecond);

void save_write(benchmark::State& state) {
  TestWorld world;
  add_fleet(world, world.enter_game("owner"), 16);
  world.tick();
  const persistence::SessionSave save = world.server().capture_session();
  const persistence::SessionStore store = persistence::SessionStore::create(world.folder());
  value_of(store.write(save));
  for (auto _ : state) value_of(store.write(save));
  state.counters["file_mb"] = static_cast<double>(value_of(platform::file_size(store.path()))) / 1e6;
}
BENCHMARK(save_write)->Name("server/save_write")->MinTime(2)->UseRealTime()->Unit(benchmark::kMillisecond);

}  // namespace
}  // namespace game::server
