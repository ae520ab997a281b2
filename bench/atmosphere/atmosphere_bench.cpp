/*
 * Times weather patches: one stepped on a single worker, nine neighbours advanced together, the
 * creation of those nine, and a long run at five contrasting places that also reports failures and
 * peak wind. Places are found by scoring a grid of points over the planet's ground. The coast
 * found that way is kept and shared, and the patches all start from one seed.
 */
#include <algorithm>
#include <array>

#include <benchmark/benchmark.h>

#include "atmosphere/initial_weather.hpp"
#include "atmosphere/system.hpp"
#include "support/pool.hpp"

namespace engine::atmosphere {
namespace {

constexpr std::uint64_t seed = 12'648'430;
constexpr float play_time_per_step_s = 30.0f / 144.0f;

ColumnGround ground_at(const planet::GeodeticCoord& place) { return canonical_ground(place.direction()); }

/// The place that scores highest, among some every half degree.
template <class Score>
planet::GeodeticCoord best_place(Score score) {
  // Half a degree. Latitudes stop at 1.5 rad, about 86 degrees, so one search asks for the ground
  // at roughly 344 by 720 places.
  constexpr double spacing_rad = pi<double> / 360.0;
  planet::GeodeticCoord best;
  // With a strict comparison, a score of minus infinity rules a place out, and the first of equal
  // scores wins.
  double best_score = -infinity<double>;
  for (double latitude = -1.5; latitude < 1.5; latitude += spacing_rad) {
    for (double longitude = -pi<double>; longitude < pi<double>; longitude += spacing_rad) {
      const planet::GeodeticCoord place{latitude, longitude, 0.0};
      if (const double scored = score(ground_at(place), std::abs(latitude)); scored > best_score) {
        best = place;
        best_score = scored;
      }
    }
  }
  return best;
}

planet::GeodeticCoord lowland_at(float elevation_m) {
  return best_place([&](const ColumnGround& ground, double latitude) {
    // One metre of height weighs as much as 0.01 rad of latitude: 20 m off at latitude 0.6 scores
    // -20 and beats an exact height at 0.9, which scores -30.
    return -std::abs(ground.elevation_m - elevation_m) - 100.0 * std::abs(latitude - 0.6);
  });
}

planet::GeodeticCoord deep_sea_at(double wanted_latitude) {
  return best_place([&](const ColumnGround& ground, double latitude) {
    return ground.elevation_m < -1000.0f ? -std::abs(latitude - wanted_latitude) : -infinity<double>;
  });
}

planet::GeodeticCoord highest_peak() {
  return best_place([](const ColumnGround& ground, double) { return ground.elevation_m; });
}

const planet::GeodeticCoord& coast() {
  // The search runs on the first call only. Callers reach it before their timed loop.
  static const planet::GeodeticCoord place = lowland_at(0.0f);
  return place;
}

std::vector<CoupledAtmosphere> halo() {
  const planet::GeodeticCoord& middle = coast();
  return pool::map(9, [&](std::size_t index) {
    // The integer division and remainder turn indices 0 to 8 into a 3 by 3 grid: 0 is shifted by
    // -0.012 rad both ways, 4 is the middle itself.
    const glm::dvec2 offset_rad = 0.012 * (glm::dvec2(index / 3, index % 3) - 1.0);
    return CoupledAtmosphere::initialize(
        seed, {middle.latitude_rad + offset_rad.x, middle.longitude_rad + offset_rad.y, 0.0});
  });
}

void step(benchmark::State& state) {
  CoupledAtmosphere patch = CoupledAtmosphere::initialize(seed, coast());
  pool::run_with_workers(1, [&] {
    for (auto _ : state) must(patch.step(100.0f), "the patch steps");
  });
}
BENCHMARK(step)->Name("atmosphere/step")->UseRealTime()->Unit(benchmark::kMillisecond);

void halo_step(benchmark::State& state) {
  std::vector<CoupledAtmosphere> patches = halo();
  std::vector<CoupledAtmosphere*> due;
  for (CoupledAtmosphere& patch : patches) due.push_back(&patch);
  for (auto _ : state) {
    for (const Result<>& outcome : advance_patches(due, AtmosphereScheduler{}.step_ns, 100.0f))
      must(outcome, "every patch steps");
  }
}
BENCHMARK(halo_step)->Name("atmosphere/halo_step")->UseRealTime()->Unit(benchmark::kMillisecond);

void halo_initialize(benchmark::State& state) {
  // An untimed round first, so that the search for the coast stays out of the figure.
  halo();
  for (auto _ : state) benchmark::DoNotOptimize(halo());
}
BENCHMARK(halo_initialize)->Name("atmosphere/halo_initialize")->UseRealTime()->Unit(benchmark::kMillisecond);

double max_wind_m_s(const AtmosphereBuffer& air) {
  double fastest = 0.0;
  for (std::size_t cell = 0; cell < air.wind_east_m_s.size(); ++cell) {
    fastest = std::max(fastest, squared(air.wind_east_m_s[cell]) + squared(air.wind_north_m_s[cell]));
  }
  return std::sqrt(fastest);
}

struct Soaked {
  bool failed = false;
  double max_wind_m_s = 0.0;
};

/// Two hours of play.
Soaked soak_at(const planet::GeodeticCoord& place) {
  CoupledAtmosphere patch = CoupledAtmosphere::initialize(seed, place);
  Soaked soaked;
  // 35,000 steps of about 0.208 s make some 7,292 s. A failure ends the run early, and the wind
  // then covers just the steps up to it.
  for (int steps = 0; steps < 35'000 && !soaked.failed; ++steps) {
    soaked.failed = !patch.step(static_cast<float>(steps) * play_time_per_step_s);
    soaked.max_wind_m_s = std::max(soaked.max_wind_m_s, max_wind_m_s(patch.state.current));
  }
  return soaked;
}

void soak(benchmark::State& state) {
  const std::array places{deep_sea_at(0.0), deep_sea_at(1.4), lowland_at(300.0f), coast(), highest_peak()};
  for (auto _ : state) {
    const std::vector<Soaked> runs =
        pool::map(places.size(), [&](std::size_t index) { return soak_at(places[index]); });
    state.counters["failures"] = static_cast<double>(std::ranges::count_if(runs, &Soaked::failed));
    state.counters["max_wind_m_s"] = std::ranges::max(runs, {}, &Soaked::max_wind_m_s).max_wind_m_s;
  }
}
BENCHMARK(soak)->Name("atmosphere/soak")->Iterations(1)->UseRealTime()->Unit(benchmark::kSecond);

}  // namespace
}  // namespace engine::atmosphere
