#include <ctime>

#include <benchmark/benchmark.h>

#include "kit/folders.hpp"
#include "planet/canonical.hpp"
#include "worldgen/inhabited.hpp"

namespace engine::worldgen {
namespace {

/// The counter `cpu_s` is the time of all processors together.
void inhabited(benchmark::State& state) {
  planet::PlanetRuntime::canonical();
  const std::clock_t start = std::clock();
  for (auto _ : state) benchmark::DoNotOptimize(PlanetInhabitedRegistry::generate(canonical_world_seed));
  state.counters["cpu_s"] = {static_cast<double>(std::clock() - start) / CLOCKS_PER_SEC,
                             benchmark::Counter::kAvgIterations};
}
BENCHMARK(inhabited)->Name("worldgen/inhabited")->Unit(benchmark::kSecond)->UseRealTime();

/// Every start after the first: the transport network comes from the cache that the first one left.
void cached_inhabited(benchmark::State& state) {
  const kit::TemporaryFolder cache;
  PlanetInhabitedRegistry::generate(canonical_world_seed, cache.path());
  for (auto _ : state) benchmark::DoNotOptimize(PlanetInhabitedRegistry::generate(canonical_world_seed, cache.path()));
}
BENCHMARK(cached_inhabited)->Name("worldgen/cached_inhabited")->Unit(benchmark::kMillisecond)->UseRealTime();

}  // namespace
}  // namespace engine::worldgen
