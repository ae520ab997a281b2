/*
 * Times projecting a point onto a road's spline, for roads through 8 and 800 winding points, which
 * shows how the cost grows with the road.
 */
#include <benchmark/benchmark.h>

#include "road_fixtures/sample_roads.hpp"

namespace {

using namespace road_fixtures;

/// Projects points that lie beside the road, in order from one end to the other.
void nearest_point(benchmark::State& state) {
  const auto network = network_of({road_through("ab", winding_points(static_cast<int>(state.range(0))))});
  const engine::roads::CompiledRoad& road = network.roads()[0];
  std::vector<glm::vec3> points(1024);
  for (std::size_t index = 0; index < points.size(); ++index) {
    // Evenly spaced stations, the last one 1/1024 of the length short of the end.
    points[index] = road.station_at(road.length_m() * static_cast<float>(index) / 1024).point(3.0f);
  }

  std::size_t next = 0;
  for (auto _ : state) {
    const glm::vec3& point = points[next++ % points.size()];
    benchmark::DoNotOptimize(road.spline.nearest_point_xz(point.x, point.z));
  }
}
BENCHMARK(nearest_point)->Name("roads/nearest_point")->Arg(8)->Arg(800)->UseRealTime();

}  // namespace
