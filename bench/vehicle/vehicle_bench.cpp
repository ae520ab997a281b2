#include <benchmark/benchmark.h>

#include "atmosphere/system.hpp"
#include "planet/sampling.hpp"
#include "vehicle_fixtures/proving_ground.hpp"

namespace engine::vehicle {
namespace {

using namespace fixtures;

constexpr std::uint64_t seed = 12'648'430;

/// The vehicle starts over after this many ticks, so that it keeps to the same stretch of the planet.
constexpr int ticks_per_run = 500;

/// A driven vehicle on the planet, under a weather patch. Its systems have run up and keep their last output.
void tick_at(benchmark::State& state, std::string_view design, const planet::GeodeticCoord& place) {
  const planet::PlanetLocalFrame frame = must(planet::PlanetLocalFrame::from_geodetic(place), "the place has a frame");
  const auto patch = atmosphere::CoupledAtmosphere::initialize(seed, place);
  const auto weather_at = [&](const planet::GeodeticCoord& point) { return patch.sample_geodetic_at_altitude(point); };
  const RegionGround ground({.frame = frame}, nullptr);

  Simulation vehicle =
      spawn(designs::load(design), {0.0f, std::max(planet::planetary_height_at(frame, 0, 0) + 1.0f, -0.75f), 0.0f});
  vehicle.controls = {.throttle = 0.5f, .starter = true};
  for (int tick = 0; tick < 50; ++tick) vehicle.tick_systems();
  const std::vector<RigidBodyState> start = vehicle.bodies;

  int tick = 0;
  for (auto _ : state) {
    PlanetFluids fluids(frame, weather_at, seed, static_cast<float>(tick) * tick_s);
    run_physics(vehicle, ground, fluids);
    if (++tick % ticks_per_run == 0) vehicle.bodies = start;
  }
  ensure(glm::distance(vehicle.bodies[0].position, start[0].position) < 100.0f, "the vehicle stays on the surface");
}

void truck_tick(benchmark::State& state) { tick_at(state, "truck", place_at_elevation(100.0f, 300.0f)); }
BENCHMARK(truck_tick)->Name("vehicle/truck_tick")->UseRealTime()->Unit(benchmark::kMicrosecond);

void boat_tick(benchmark::State& state) { tick_at(state, "boat", place_at_elevation(-9000.0f, -3000.0f)); }
BENCHMARK(boat_tick)->Name("vehicle/boat_tick")->UseRealTime()->Unit(benchmark::kMicrosecond);

/// Modules of 50 blocks, each a sealed room with a reservoir, a pipe and a wheel, and a flap on a hinge.
parts::VehicleGrid modular_design(int block_count) {
  parts::VehicleGrid grid;
  for (int module = 0; module < block_count / 50; ++module) {
    const Cell corner = 6 * Cell(module % 5, module / 5 % 5, module / 25);
    for (const parts::PlacedBlock& block : solid_box(corner, corner + Cell(2, 2, 4))) {
      if (block.coord - corner != Cell(1, 1, 1)) grid.blocks.push_back(block);
    }
    const std::pair<std::string_view, Cell> fittings[] = {{"reservoir_volume", {0, 3, 0}},
                                                          {"reservoir_port", {1, 3, 0}},
                                                          {"fluid_pipe", {2, 3, 0}},
                                                          {"wheel", {0, 3, 4}},
                                                          {"hinge", {3, 0, 0}},
                                                          {"structural", {4, 0, 0}}};
    for (const auto& [part, offset] : fittings) grid.blocks.push_back(designs::block(part, corner + offset));
  }
  return grid;
}

void derive(benchmark::State& state) {
  const parts::VehicleGrid grid = modular_design(static_cast<int>(state.range(0)));
  for (auto _ : state) benchmark::DoNotOptimize(VehicleAssemblyGraph::derive(grid));
}
BENCHMARK(derive)->Name("vehicle/derive")->Arg(500)->Arg(5000)->UseRealTime()->Unit(benchmark::kMicrosecond);

}  // namespace
}  // namespace engine::vehicle
