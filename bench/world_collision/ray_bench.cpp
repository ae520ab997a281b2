/*
 * Times the short downward ray of a wheel against terrain and a road network, far from the road
 * and in its lane. The wheel positions are found beforehand with long rays and then cycled
 * through.
 */
#include <benchmark/benchmark.h>

#include "planet/sampling.hpp"
#include "road_fixtures/sample_roads.hpp"
#include "world_collision/terrain.hpp"

namespace {

using namespace engine::world_collision;
using namespace road_fixtures;

/// The rays of a wheel that rolls 100 m alongside a road of 800 curves, at `offset_m` from its centre line.
void wheel_rays(benchmark::State& state, float offset_m) {
  const auto& frame = highland_frame();
  std::vector<glm::vec3> points = winding_points(800);
  // Lays the road's points on the terrain.
  for (glm::vec3& point : points) point.y = engine::planet::planetary_height_at(frame, point.x, point.z);
  const auto network = network_of({road_through("ab", points)});
  const engine::roads::CompiledRoad& road = network.roads()[0];
  const float middle_m = road.spline.nearest_point_xz(0, 0).sample.distance_m;

  std::vector<glm::vec3> hubs(256);
  for (std::size_t index = 0; index < hubs.size(); ++index) {
    // 256 places 0.4 m apart, so the last is 102 m along.
    const glm::vec3 place = road.station_at(middle_m + 0.4f * static_cast<float>(index)).point(offset_m);
    // Reaches from 2,000 m above the road to 2,000 m below it, as the ground 1,000 m to the side
    // may lie much higher or lower.
    const auto ground = raycast_down_in_planet_region(frame, &network, place + glm::vec3(0, 2'000, 0), 4'000);
    hubs[index] = must(ground, "there is ground").point + glm::vec3(0, 0.5f, 0);
  }

  std::size_t next = 0;
  for (auto _ : state) {
    // The hub is 0.5 m above the ground, so a ray of 0.65 m reaches 0.15 m past it.
    benchmark::DoNotOptimize(raycast_down_in_planet_region(frame, &network, hubs[next++ % hubs.size()], 0.65f));
  }
}

void ray_open_ground(benchmark::State& state) { wheel_rays(state, 1'000.0f); }
BENCHMARK(ray_open_ground)->Name("world_collision/ray_open_ground")->UseRealTime();

/// In a lane, which is as near as it gets.
void ray_near_road(benchmark::State& state) { wheel_rays(state, 2.0f); }
BENCHMARK(ray_near_road)->Name("world_collision/ray_near_road")->UseRealTime();

}  // namespace
