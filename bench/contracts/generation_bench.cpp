#include <benchmark/benchmark.h>

#include "contracts/generation.hpp"
#include "worldgen/inhabited.hpp"

namespace engine::contracts {
namespace {

/// One slot of the market refilled, each time with the next contract.
void generate(benchmark::State& state) {
  worldgen::canonical_planet_inhabited();
  std::uint64_t sequence = 0;
  for (auto _ : state) benchmark::DoNotOptimize(generate_contracts(worldgen::canonical_world_seed, ++sequence, 1));
}
BENCHMARK(generate)->Name("contracts/generate")->Unit(benchmark::kMicrosecond)->UseRealTime();

}  // namespace
}  // namespace engine::contracts
