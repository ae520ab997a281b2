/*
 * Times three stages of world generation on the canonical inhabited world: generating its bases,
 * compiling the region around the first base, and finding that base's build spots. World and
 * inputs are fetched before each loop, so that only the stage itself is timed. The region
 * benchmark also compiles one more region afterwards and reports the heap it holds.
 */
#include <benchmark/benchmark.h>
#include <malloc.h>

#include "worldgen/bases/clear_ground.hpp"
#include "worldgen/bases/placement.hpp"
#include "worldgen/region/region.hpp"

namespace {

using namespace engine;
using namespace engine::worldgen;

double megabytes_allocated() {
  // Large blocks are mapped outside the heap's arenas and counted in `hblkhd` alone, so both
  // numbers are needed.
  const auto heap = mallinfo2();
  return static_cast<double>(heap.uordblks + heap.hblkhd) / 1e6;
}

/// The region of the starter base. "MB" is what keeping it costs.
void region(benchmark::State& state) {
  const PlanetInhabitedRegistry& world = canonical_planet_inhabited();
  // The library may call a benchmark several times while it settles the iteration count; being
  // static, the place is worked out once.
  static const planet::GeodeticCoord place =
      must(generate_bases_from_registry(world)[0].position.to_geodetic(), "a base has a place");
  const auto tile = must(planet::PlanetTileId::from_geodetic(place, region_tile_level), "a base lies in a tile");
  const auto compile = [&] {
    return must(CompiledPlanetRegion::compile(tile, region_detail_radius_m, world), "a region compiles");
  };
  for (auto _ : state) benchmark::DoNotOptimize(compile());

  const double before_mb = megabytes_allocated();
  // The region has to stay alive until the second reading, or its memory would be gone from the
  // difference.
  const CompiledPlanetRegion kept = compile();
  state.counters["MB"] = megabytes_allocated() - before_mb;
}
BENCHMARK(region)->Name("worldgen/region")->Unit(benchmark::kMillisecond)->UseRealTime();

void bases(benchmark::State& state) {
  const PlanetInhabitedRegistry& world = canonical_planet_inhabited();
  for (auto _ : state) benchmark::DoNotOptimize(generate_bases_from_registry(world));
}
BENCHMARK(bases)->Name("worldgen/bases")->Unit(benchmark::kMillisecond)->UseRealTime();

/// The build spots of the starter base, its region compiled along with them, as the server finds them at start.
void clear_ground(benchmark::State& state) {
  const PlanetInhabitedRegistry& world = canonical_planet_inhabited();
  static const BaseDefinition base = generate_bases_from_registry(world)[0];
  for (auto _ : state) benchmark::DoNotOptimize(find_clear_ground(base, world));
}
BENCHMARK(clear_ground)->Name("worldgen/clear_ground")->Unit(benchmark::kMillisecond)->UseRealTime();

}  // namespace
