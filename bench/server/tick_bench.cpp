/*
 * Times the server's tick from several sides: the vehicle phases alone, on one worker or on the
 * pool, the whole tick with eight players near each other or spread over the planet, and the
 * capture and writing of a session. Each benchmark fills a test world with trucks and ticks it
 * before timing. The whole-tick ones collect the durations that the server reports for every tick
 * and give percentiles, as a mean would hide rare slow ticks.
 */
#include <benchmark/benchmark.h>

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

/// Trucks at full throttle in rows beside the starter base, in the town and on its streets. A truck without a driver
/// holds its wheels, so the owner stands in as the driver of each, though they sit in one seat at most.
std::vector<VehicleId> add_fleet(TestWorld& world, PeerId owner, int count, const glm::vec2& corner_m = {-240, -240}) {
  const parts::VehicleGrid truck = designs::load("truck");
  std::vector<VehicleId> fleet;
  for (int index = 0; index < count; ++index) {
    // Rows of 32, 15 m apart: with the default corner, truck 33 is the second of the second row,
    // at (-225, -225).
    const glm::vec2 place_m = corner_m + 15.0f * glm::vec2(index % 32, index / 32);
    fleet.push_back(world.add_vehicle(owner, truck, TestWorld::above_ground(world.yard(), place_m.x, place_m.y)));
    BuildFrame& frame = world.frame(fleet.back());
    frame.driver = owner;
    frame.controls = {.throttle = 1.0f, .starter = true};
  }
  return fleet;
}

void time_vehicle_phases(benchmark::State& state) {
  TestWorld world;
  add_fleet(world, world.connect("owner"), static_cast<int>(state.range(0)));
  world.tick(50);
  for (auto _ : state) {
    // The phases are called directly, without the rest of the tick. Their order matters: each
    // works on what the ones before it left in the session.
    VehiclePhases vehicles(world.session(), world.server().geography(), world.server().weather());
    vehicles.run_systems();
    vehicles.gather_environment_forces();
    vehicles.integrate();
    vehicles.resolve_collisions();
  }
}

void fleet(benchmark::State& state) {
  // Fetched here, ahead of the timed loop, so that any first-use set-up is not counted.
  worldgen::canonical_planet_inhabited();
  pool::run_with_workers(1, [&] { time_vehicle_phases(state); });
}
BENCHMARK(fleet)->Name("server/fleet")->Arg(64)->MinTime(1)->UseRealTime()->Unit(benchmark::kMillisecond);
// The same work without the limit to one worker. Its 1,024 trucks fill 32 rows of 32, a square of
// 465 m.
BENCHMARK(time_vehicle_phases)
    ->Name("server/fleet_parallel")
    ->Arg(1024)
    ->MinTime(1)
    ->UseRealTime()
    ->Unit(benchmark::kMillisecond);

void whole_tick(benchmark::State& state) {
  constexpr int peer_count = 8;
  constexpr int tick_count = 6000;
  TestWorld world;
  for (int index = 0; index < peer_count; ++index) {
    const PeerId peer = world.enter_game(std::to_string(index));
    // The pairs stand 500 m apart in x, from -2,000 m for the first peer to 1,500 m for the
    // eighth.
    const std::vector<VehicleId> pair = add_fleet(world, peer, 2, {500.0f * static_cast<float>(index - 4), 600.0f});
    world.frame(pair.front()).driver.reset();  // for the peer to take that seat itself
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
  // Adds up the region revisions of the vehicles in the session, counted since each was added, the
  // warm-up included.
  for (const auto& [id, frame] : world.session().frames) crossings += frame.region.revision;
  state.counters = {{"median_ms", percentile(ticks_ms, 0.5)},
                    {"p99_ms", percentile(ticks_ms, 0.99)},
                    {"max_ms", percentile(ticks_ms, 1.0)},
                    {"rss_mb", resident_mb()},
                    {"tile_crossings", static_cast<double>(crossings)}};
}
// One iteration is already 6,000 ticks. The tiny minimum time is met by the first, so the library
// does not ask for more.
BENCHMARK(whole_tick)->Name("server/tick")->MinTime(0.001)->UseRealTime()->Unit(benchmark::kSecond);

/// Settlements at least this far from each other, so that no two players share a weather patch.
constexpr double spread_apart_m = 2.0e6;

std::vector<planet::PlanetFixedPosition> places_far_apart(std::size_t count) {
  std::vector<planet::GeodeticCoord> chosen;
  for (const worldgen::PlanetSettlementRecord& settlement :
       worldgen::canonical_planet_inhabited().settlements.settlements()) {
    const auto far = [&](const planet::GeodeticCoord& other) {
      return value_of(planet::great_circle_distance_m(settlement.position, other)) > spread_apart_m;
    };
    // A greedy choice in the order of the list: a settlement is kept if it is far from all those
    // kept before. The first one passes because there is nothing to compare it with.
    if (std::ranges::all_of(chosen, far)) chosen.push_back(settlement.position);
    if (chosen.size() == count) break;
  }
  ensure(chosen.size() == count, "the planet has room for everyone");
  std::vector<planet::PlanetFixedPosition> places;
  for (const planet::GeodeticCoord& place : chosen) places.push_back(value_of(place.to_fixed()));
  return places;
}

/// Eight players far apart on the planet, each beside a running truck, who arrive `state.range(0)` seconds apart and
/// then leave to the menu and come back once a minute, staggered, with the autosaves going on.
void spread_tick(benchmark::State& state) {
  constexpr int peer_count = 8;
  constexpr int tick_count = 6000;
  constexpr int minute_ticks = 3000;
  constexpr int away_ticks = 50;
  // At 50 ticks a second. With an argument of 0 everyone arrives on the same tick.
  const int apart_ticks = 50 * static_cast<int>(state.range(0));
  const parts::VehicleGrid truck = designs::load("truck");
  const std::vector<planet::PlanetFixedPosition> places = places_far_apart(peer_count);

  TestWorld world;
  std::vector<PeerId> peers;
  for (int index = 0; index < peer_count; ++index) peers.push_back(world.connect(std::to_string(index)));
  world.tick(2);

  // Places the player, puts a truck 6 m to the side, seats the player in it and only then asks to
  // enter the game. The peers have merely connected before this.
  const auto arrive = [&](int index) {
    const PeerId peer = peers[index];
    world.teleport(peer, TestWorld::above_ground(places[index], 0, 0));
    const VehicleId id = world.add_vehicle(peer, truck, TestWorld::above_ground(places[index], 6, 0));
    value_of(take_seat(world.session(), world.player(peer), id, 10.0f));
    world.frame(id).controls = {.throttle = 1.0f, .starter = true};
    world.submit(peer, network::StartSandbox{world.session().identity});
  };
  const auto come_and_go = [&](int tick) {
    for (int index = 0; index < peer_count; ++index) {
      // With arrivals one second apart, player 2 arrives on tick 100.
      const int since_arrival = tick - index * apart_ticks;
      if (since_arrival == 0) arrive(index);
      // Each leaves at its own moment of the minute.
      const int in_minute = (since_arrival - (index + 1) * minute_ticks / peer_count) % minute_ticks;
      // A remainder keeps its sign, so it is negative until the first departure. Player 0 leaves
      // 375 ticks after arriving, is back at 425 and leaves again at 3,375. For player 7 the
      // remainder is also zero on the tick of arrival, which is why that tick is excluded.
      if (since_arrival <= 0 || in_minute < 0) continue;
      if (in_minute == 0) world.submit(peers[index], network::ReturnToMenu{});
      if (in_minute == away_ticks) world.submit(peers[index], network::StartSandbox{world.session().identity});
    }
  };

  std::vector<double> ticks_ms, weather_ms, saves_ms;
  for (auto _ : state) {
    for (int tick = 0; tick < tick_count; ++tick) {
      // Commands are submitted ahead of the tick whose duration is recorded, so that their cost
      // can show up in it.
      come_and_go(tick);
      world.tick();
      const network::ServerPerformanceSnapshot& took = world.server().last_tick();
      ticks_ms.push_back(took.total_tick_ms);
      weather_ms.push_back(took.weather_ms);
      // A leaver's save is captured among the commands, an autosave in the persistence phase.
      saves_ms.push_back(took.commands_ms + took.persistence_enqueue_ms);
    }
  }
  // A share of 1 picks the last sorted value, the maximum.
  state.counters = {{"median_ms", percentile(ticks_ms, 0.5)},
                    {"p99_ms", percentile(ticks_ms, 0.99)},
                    {"max_ms", percentile(ticks_ms, 1.0)},
                    {"weather_max_ms", percentile(weather_ms, 1.0)},
                    {"saves_max_ms", percentile(saves_ms, 1.0)},
                    {"rss_mb", resident_mb()},
                    {"patches", static_cast<double>(world.server().weather().patch_count())}};
}
// The tiny minimum time keeps this to one iteration, and the schedule counts on it: its ticks
// start from zero, so a second pass would bring everyone in again with another truck.
BENCHMARK(spread_tick)
    ->Name("server/tick_spread")
    ->ArgName("apart_s")
    ->Arg(1)
    ->Arg(0)
    ->MinTime(0.001)
    ->UseRealTime()
    ->Unit(benchmark::kSecond);

void capture(benchmark::State& state) {
  TestWorld world;
  add_fleet(world, world.enter_game("owner"), 16);
  world.tick();
  // Nothing ticks in between, so each capture sees the same session.
  for (auto _ : state) benchmark::DoNotOptimize(world.server().capture_session());
}
BENCHMARK(capture)->Name("server/capture")->UseRealTime()->Unit(benchmark::kMillisecond);

void save_write(benchmark::State& state) {
  TestWorld world;
  add_fleet(world, world.enter_game("owner"), 16);
  world.tick();
  const persistence::SessionSave save = world.server().capture_session();
  const persistence::SessionStore store = persistence::SessionStore::create(world.folder());
  // One untimed write first, so that each timed one finds an earlier save in place.
  value_of(store.write(save));
  for (auto _ : state) value_of(store.write(save));
  // In millions of bytes, unlike the resident memory above, which is in units of 2^20.
  state.counters["file_mb"] = static_cast<double>(value_of(platform::file_size(store.path()))) / 1e6;
}
BENCHMARK(save_write)->Name("server/save_write")->MinTime(2)->UseRealTime()->Unit(benchmark::kMillisecond);

}  // namespace
}  // namespace game::server
