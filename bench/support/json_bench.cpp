/*
 * Times reading and writing a JSON list of 10,000 small records and reports the throughput in
 * bytes. The records are made up before the loop, and a schema tells the JSON code which fields
 * they have.
 */
#include <vector>

#include <benchmark/benchmark.h>

#include "support/json.hpp"
#include "support/split_mix.hpp"
#include "support/vectors.hpp"

namespace {

// Mixes an integer, a string, a vector, a float and a double, so that each kind of value is
// exercised.
struct Crate {
  std::uint64_t id = 0;
  std::string label;
  glm::ivec3 coord;
  float mass_kg = 0.0f;
  double distance_m = 0.0;
};

constexpr auto schema_of(schema::Of<Crate>) {
  using Self = Crate;
  return schema::record("Crate", QM_FIELD(id), QM_FIELD(label), QM_FIELD(coord), QM_FIELD(mass_kg),
                        QM_FIELD(distance_m));
}

std::vector<Crate> many_crates() {
  SplitMix64 random;
  // Yields 0 to bound - 1, so below(63) - 31 runs from -31 to 31.
  const auto below = [&](int bound) { return static_cast<int>(random.next() % bound); };
  std::vector<Crate> crates(10'000);
  for (Crate& crate : crates) {
    // Dividing by 7 and 3 mostly gives fractions that do not end, which makes for numbers with
    // many digits.
    crate = {.id = random.next(),
             .label = fmt::format("crate {}", below(1000)),
             .coord = {below(63) - 31, below(63) - 31, below(63) - 31},
             .mass_kg = static_cast<float>(below(100'000)) / 7.0f,
             .distance_m = below(1'000'000) / 3.0};
  }
  return crates;
}

void json_read(benchmark::State& state) {
  const std::string text = json::write(many_crates());
  for (auto _ : state) benchmark::DoNotOptimize(must(json::read<std::vector<Crate>>(text), "crates read back"));
  state.SetBytesProcessed(state.iterations() * std::ssize(text));
}
BENCHMARK(json_read)->Name("support/json_read")->UseRealTime();

void json_write(benchmark::State& state) {
  const std::vector<Crate> crates = many_crates();
  for (auto _ : state) benchmark::DoNotOptimize(json::write(crates));
  // Written once more after the loop, untimed, just to learn the length.
  state.SetBytesProcessed(state.iterations() * std::ssize(json::write(crates)));
}
BENCHMARK(json_write)->Name("support/json_write")->UseRealTime();

}  // namespace
