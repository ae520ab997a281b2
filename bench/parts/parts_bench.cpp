/*
 * Times building the core part catalog and validating blueprints of 10,000 and 100,000 blocks. The
 * blueprint wraps a synthetic slab that is made before the timed loop, so its construction does
 * not count.
 */
#include <benchmark/benchmark.h>

#include "designs/designs.hpp"
#include "parts/blueprint.hpp"
#include "parts/catalog.hpp"

namespace {

using namespace engine::parts;

void build_catalog(benchmark::State& state) {
  for (auto _ : state) benchmark::DoNotOptimize(PartCatalog::core());
}
BENCHMARK(build_catalog)->Name("parts/catalog")->UseRealTime()->Unit(benchmark::kMillisecond);

/// Layers of 50 by 50 blocks, with reservoir cells among them and a configured valve with its lever in every ten.
VehicleGrid slab(int block_count) {
  VehicleGrid grid;
  for (int index = 0; index < block_count; ++index) {
    // Index 2551 is layer 1, row 1, column 1, which the shift turns into (-24, -24, -24).
    const Cell cell = Cell(index / 2500, index / 50 % 50, index % 50) - 25;
    const int place = index % 10;
    const bool is_reservoir = place == 5 && cell.y % 2 == 0;
    grid.blocks.push_back(designs::block(place == 0     ? "throttle_lever"
                                         : place == 1   ? "fluid_valve"
                                         : is_reservoir ? "reservoir_volume"
                                                        : "structural",
                                         cell));
    if (place == 1) {
      // The lever is the block just before the valve. Rows are 50 long, a multiple of ten, so the
      // two always share a row and the cell at z - 1 is the lever's.
      grid.logic_links.push_back({{cell - Cell(0, 0, 1), 0}, {cell, 0}});
      grid.part_configurations.push_back({cell, {{"maximum_flow_m3_s", 0.5f}}});
    }
  }
  return grid;
}

void validate_blueprint(benchmark::State& state) {
  const VehicleBlueprint blueprint("slab", slab(static_cast<int>(state.range())));
  for (auto _ : state) must(blueprint.validate(), "the slab is valid");
}
BENCHMARK(validate_blueprint)
    ->Name("parts/validate_blueprint")
    ->Arg(10'000)
    ->Arg(100'000)
    ->UseRealTime()
    ->Unit(benchmark::kMillisecond);

}  // namespace
