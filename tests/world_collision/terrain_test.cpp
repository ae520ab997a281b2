/*
 * Checks the ground's collision mesh and the roads that reshape it, at a highland site. Expected
 * heights come from sampling the planet's height directly, while rays, triangle searches and
 * capsule pushes go through the mesh. Roads are passed with each query, and a null network means
 * bare ground.
 */
#include "world_collision/terrain.hpp"

#include <algorithm>

#include "kit/vectors.hpp"
#include "planet/sampling.hpp"
#include "road_fixtures/sample_roads.hpp"

namespace {

using namespace engine::roads;
using namespace engine::world_collision;
using namespace road_fixtures;

float ground_m(float x, float z) { return engine::planet::planetary_height_at(highland_frame(), x, z); }

std::optional<StaticRayHit> ray_from_the_sky(const RoadNetwork* roads, float x, float z) {
  // Starts 100 m above the ground and ends 100 m below it.
  return raycast_down_in_planet_region(highland_frame(), roads, {x, ground_m(x, z) + 100, z}, 200);
}

std::vector<CollisionTriangle> triangles_in(const RoadNetwork* roads, const Aabb& box) {
  return static_collision_triangles_in_planet_region(highland_frame(), roads, box);
}

/// Level, and `lift_m` above the ground at its middle, which lies at (2, 2).
RoadDefinition level_road(float lift_m) {
  const float height_m = ground_m(2, 2) + lift_m;
  return road_through("ab", {{2, height_m, -18}, {2, height_m, 22}});
}

TEST(Terrain, HasNoHolesWhereHeightShiftsItsCells) {
  // The cells shift with height, so low ground would prove little here.
  ASSERT_GT(ground_m(0, 0), 2'000);
  for (const glm::vec2& corner : {glm::vec2(0, 0), {1'000, 1'000}, {-1'500, 1'400}, {20'000, -20'000}}) {
    // Steps of 1/8 m are exact in binary, so the rays also strike the borders between cells.
    for (float x = corner.x - 2; x < corner.x + 2; x += 0.125f) {
      for (float z = corner.y - 2; z < corner.y + 2; z += 0.125f) {
        const auto hit = ray_from_the_sky(nullptr, x, z);
        ASSERT_TRUE(hit) << x << ' ' << z;
        ASSERT_GT(hit->normal.y, 0);
      }
    }
  }
  // Both coordinates are multiples of 4 m, the cell size, so this is a corner, where mesh and
  // height should agree.
  EXPECT_NEAR(ray_from_the_sky(nullptr, 8, -12).value().point.y, ground_m(8, -12), 0.01);
}

TEST(Terrain, ComesRowByRowAndOnlyAtTheHeightOfTheBox) {
  std::vector<glm::vec2> first_corners;
  for (const auto& triangle : triangles_in(nullptr, {{-0.5, -1e4, 1}, {0.5, 1e4, 5}})) {
    first_corners.push_back(glm::round(xz(triangle.a)));
  }
  // Four cells of two triangles each, with x running faster than z. Rounding removes the small
  // shift that height gives the corners.
  EXPECT_EQ(first_corners, (std::vector<glm::vec2>{{-4, 0}, {0, 0}, {0, 0}, {4, 0}, {-4, 4}, {0, 4}, {0, 4}, {4, 4}}));

  // The ground lies above 2000 m, so a box from 0 to 1 m misses it. An upside-down box and an
  // infinite one find nothing either.
  EXPECT_TRUE(triangles_in(nullptr, {{1, 0, 1}, {2, 1, 2}}).empty());
  EXPECT_TRUE(triangles_in(nullptr, {{1, 1e4, 1}, {2, -1e4, 2}}).empty());
  EXPECT_TRUE(triangles_in(nullptr, {{1, -1e4, 1}, {infinity<float>, 1e4, 2}}).empty());
}

TEST(Terrain, BoundsTheWorkOfAnEnormousBox) {
  const RoadNetwork roads = network_of({level_road(1)});
  // At two triangles a cell, 9000 allows for no more than 4500 cells.
  EXPECT_THAT(triangles_in(&roads, Aabb{{}, {}}.grown_by(3e38f)).size(),
              testing::AllOf(testing::Gt(7'000u), testing::Lt(9'000u)));
  EXPECT_LT(triangles_in(&roads, {{0, -3e38, 0}, {3e38, 3e38, 3e38}}).size(), 20'000u);
  EXPECT_LT(triangles_in(&roads, {{-1e9, -3e38, -1e9}, {0, 3e38, 0}}).size(), 20'000u);
}

TEST(Terrain, IsShapedByWhicheverRoadsItIsAskedWith) {
  for (const float lift_m : {1.0f, -2.0f}) {
    const RoadNetwork roads = network_of({level_road(lift_m)});
    // A box with no width still finds the column at (2, 2). Terrain comes first in the list, road
    // surfaces last.
    const auto triangles = triangles_in(&roads, {{2, -1e4, 2}, {2, 1e4, 2}});
    EXPECT_EQ(triangles.front().surface, CollisionSurface::Terrain);
    EXPECT_NEAR(triangles.front().a.y, ground_m(2, 2) + lift_m, 1e-2);
    EXPECT_EQ(triangles.back().surface, CollisionSurface::RoadSurface);
    // Without the network the ground is back at its natural height, so the earlier query left
    // nothing behind.
    EXPECT_NEAR(ray_from_the_sky(nullptr, 0, 0).value().point.y, ground_m(0, 0), 1e-2);
  }
}

TEST(Terrain, GivesWayInsideAWalledRoad) {
  RoadDefinition tunnel = level_road(-3);
  tunnel.structures = {{Walled{5.5f, 0.6f}, 0, 39}};
  const RoadNetwork roads = network_of({tunnel});
  const float floor_m = ground_m(2, 2) - 3;
  const auto first_surface_up_to = [&](float top_m) {
    // Terrain leads the list when there is any, so the first triangle tells whether the box
    // reached it.
    return triangles_in(&roads, {{2, floor_m - 1, 2}, {2, floor_m + top_m, 2}}).at(0).surface;
  };
  // The walled space is 5.5 m high: a box ending at 5.4 m meets no terrain, one ending at 5.6 m
  // does.
  EXPECT_EQ(first_surface_up_to(5.4f), CollisionSurface::RoadSurface);
  EXPECT_EQ(first_surface_up_to(5.6f), CollisionSurface::Terrain);
  EXPECT_EQ(ray_from_the_sky(&roads, 2, 2).value().surface, CollisionSurface::RoadSpanKind2);
}

TEST(Terrain, PushesACapsuleOutAndRefusesNonsense) {
  const RoadNetwork roads = network_of({level_road(1)});
  // The road is 1 m up and the capsule's half height is 0.9, which makes 1.9.
  const glm::vec3 standing(2, ground_m(2, 2) + 1.9f, 2), sunk = standing - glm::vec3(0, 0.1f, 0);
  const auto resolved = [&](const glm::vec3& centre, float radius) {
    return resolve_capsule_in_planet_context(highland_frame(), &roads, centre, radius, 0.9f);
  };
  EXPECT_THAT(resolved(sunk, 0.35f), kit::is_near(standing, 0.01f));
  EXPECT_EQ(resolved(standing + 0.1f, 0.35f), standing + 0.1f);
  // A radius of zero is refused by handing the position back.
  EXPECT_EQ(resolved(sunk, 0), sunk);
  // The road lies 0.9 m below, so 0.8 falls short; the other lengths make no usable ray.
  for (const float length : {0.0f, 0.8f, infinity<float>, NAN}) {
    EXPECT_FALSE(raycast_down_in_planet_region(highland_frame(), &roads, standing, length));
  }
}

}  // namespace
