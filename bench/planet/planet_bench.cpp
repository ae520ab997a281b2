/*
 * Times hashing and decoding the canonical planet archive, and two lookups by direction on the
 * canonical planet. The lookups share one template that takes the function as its argument and
 * cycles through 1,024 directions drawn beforehand.
 */
#include <vector>

#include <benchmark/benchmark.h>

#include "planet/canonical.hpp"
#include "planet/sampling.hpp"
#include "support/split_mix.hpp"

namespace engine::planet {
namespace {

void sha256(benchmark::State& state) {
  for (auto _ : state) benchmark::DoNotOptimize(crypto::sha256(canonical_archive_bytes()));
}
BENCHMARK(sha256)->Name("planet/sha256")->Unit(benchmark::kMillisecond)->UseRealTime();

void decode(benchmark::State& state) {
  for (auto _ : state) {
    benchmark::DoNotOptimize(must(planetgen::PlanetArchive::decode(canonical_archive_bytes()), "the planet decodes"));
  }
}
BENCHMARK(decode)->Name("planet/decode")->Unit(benchmark::kMillisecond)->UseRealTime();

/// Asks the question in turn at places scattered over the whole planet.
template <auto ask>
void sample(benchmark::State& state) {
  SplitMix64 random;
  // Reading the 64 bits as signed gives components of either sign, so the directions reach all
  // octants. They are not normalised.
  const auto draw = [&] { return static_cast<double>(static_cast<std::int64_t>(random.next())); };
  std::vector<glm::dvec3> directions(1024);
  for (glm::dvec3& direction : directions) direction = {draw(), draw(), draw()};

  // Fetched before the loop, so that any set-up on first use is not timed.
  PlanetRuntime::canonical();
  std::size_t turn = 0;
  for (auto _ : state) benchmark::DoNotOptimize(ask(directions[turn++ % directions.size()]));
}
BENCHMARK(sample<planet_elevation_direction_m>)->Name("planet/elevation")->UseRealTime();
BENCHMARK(sample<planet_sample_direction>)->Name("planet/field_sample")->UseRealTime();

}  // namespace
}  // namespace engine::planet
