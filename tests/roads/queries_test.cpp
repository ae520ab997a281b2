/*
 * Checks what a compiled road network answers about places: the surface and terrain height at a
 * point, and the collision faces within a rectangle of x and z. The surface tests place roads so
 * that the expected heights follow by hand from profile, blend width and order. The collision
 * tests gather faces through faces_in and check their count, direction and order. The last one
 * runs the culled and unculled gatherers on the same queries and demands identical bits.
 */
#include <algorithm>
#include <bit>
#include <set>

#include "kit/vectors.hpp"
#include "planet/sampling.hpp"
#include "road_fixtures/sample_roads.hpp"
#include "roads/collision.hpp"

namespace {

using namespace engine::roads;
using namespace road_fixtures;

std::vector<RoadCollisionTriangle> faces_in(const RoadNetwork& network, const Rect& rect) {
  std::vector<RoadCollisionTriangle> faces;
  road_collision_triangles_in_aabb_impl(network, rect, highland_frame(), faces);
  return faces;
}

glm::vec3 centroid_of(const RoadCollisionTriangle& face) {
  return (face.vertices[0] + face.vertices[1] + face.vertices[2]) / 3.0f;
}

TEST(RoadSurface, FadesIntoTheTerrainAcrossTheBlendWidth) {
  // Its blend reaches over the edge of an index cell, at x = 0.
  const RoadNetwork network = network_of({road_through("ab", {{6, 10, 0}, {6, 10, 100}})});
  // The road is 5 m wide to each side and then blends over 4 m. On its centre it raises terrain by
  // at most 4 m (0 to 4) and lowers it by at most 6 m (20 to 14). At x = 10.5 the shoulder has
  // dropped 0.05 m. At x = -1, 7 m out, the weight is one half: (7.9 + 9.9) / 2 = 8.9.
  const struct {
    float x, terrain_m, shaped_m;
  } cases[] = {{6, 9, 10}, {6, 0, 4}, {6, 20, 14}, {10.5f, 9, 9.95f}, {-1, 7.9f, 8.9f}, {15, 9, 9}, {15.1f, 9, 9}};
  for (const auto& [x, terrain_m, shaped_m] : cases) {
    EXPECT_NEAR(network.shape_terrain_height(terrain_m, x, 50), shaped_m, 1e-4) << x;
  }

  EXPECT_TRUE(network.road_surface_at(6, 50).value().drivable);
  EXPECT_EQ(network.road_surface_at(10.5f, 50).value().material, material::shoulder);
  EXPECT_EQ(network.road_surface_at(14.9f, 50).value().material, material::none);
  EXPECT_FALSE(network.road_surface_at(15.1f, 50));
  // The road ends at z = 100, and 9.1 m is just more than half width and blend together.
  EXPECT_FALSE(network.road_surface_at(6, 109.1f));
  EXPECT_FALSE(network.road_surface_at(NAN, 50));
}

TEST(RoadSurface, FollowsKeysZonesAndSpansAlongTheRoad) {
  RoadDefinition road = road_through("ab", {{0, 0, 0}, {0, 0, 100}});
  road.profile.push_back({{{-9, -8, 0, 0, 1, false}, {-8, 8, 2, 2}, {8, 9, 0, 0, 1, false}}, 4, 80, 7});
  road.metadata.speed_zones = {{50, 30, 8}};
  road.structures = {{Bridge{1, 24}, 85, 95}};
  const RoadNetwork network = network_of({road});

  // Halfway between the keys at 0 and 80 m the drivable edge has moved from 4 to 6 m, which takes
  // in x = 5.5, and the height from 0 to 1. The class is not interpolated: it stays that of the
  // earlier key. The zone runs from 30 to 50 m, its end being written first.
  const RoadSurfaceSample halfway = network.road_surface_at(5.5f, 40).value();
  EXPECT_NEAR(halfway.height_m, 1, 1e-2);
  EXPECT_EQ(std::tuple(halfway.drivable, halfway.speed_limit_m_s, halfway.road_class), std::tuple(true, 8, 3));

  const RoadSurfaceSample on_bridge = network.road_surface_at(0, 90).value();
  EXPECT_EQ(std::tuple(on_bridge.height_m, on_bridge.speed_limit_m_s, on_bridge.road_class), std::tuple(2, 20, 7));
  EXPECT_TRUE(std::holds_alternative<Bridge>(on_bridge.structure_kind));
  // A bridge passes over the terrain and leaves its height alone, although the road surface is
  // found there.
  EXPECT_EQ(network.shape_terrain_height(1, 0, 90), 1);
}

TEST(RoadSurface, OfEqualWeightsTheLaterRoadWinsAndAJunctionBeatsBoth) {
  const RoadNetwork network =
      network_of({road_through("ab", {{0, 1, -50}, {0, 1, 0}}), road_through("bc", {{0, 1, 0}, {0, 1, 50}}),
                  road_through("de", {{-50, 2, 0}, {50, 2, 0}}), road_through("fg", {{20, 3, -50}, {20, 3, 50}})});
  // Roads 2 and 3 cross here, both at full weight.
  EXPECT_EQ(network.road_surface_at(20, 0).value().road, 3u);
  EXPECT_EQ(network.road_surface_at(0, 0).value().road_class, junction_road_class);
  EXPECT_NEAR(network.shape_terrain_height(0, 0, 0), 0.9, 1e-4);
  // The junction wins only a tie: 2 m outside its pavement its weight is 0.5, while road 2 still
  // has its full weight.
  EXPECT_EQ(network.road_surface_at(7, 0).value().road, 2u);
  EXPECT_NEAR(junction_surface_at(network.junctions()[0], {7, 0}).value().blend_weight, 0.5, 1e-4);
}

TEST(RoadCollision, ASmallQueryKeepsEveryFaceThatALargeOneHasThere) {
  // Short enough that every query cuts it into the same segments, and leaning so that its walls overhang.
  RoadDefinition road = road_through("ab", {{0, 0, 0}, {3, 1, 2}, {5, 2, 6}});
  road.spline.knots[1].roll_rad = 0.5f;
  road.structures = {{Walled{5.5f, 2}, 0, 5}};
  const RoadNetwork network = network_of({road});
  const auto all = faces_in(network, Rect::around({}, 1e30f));

  for (float x = -12; x < 16; x += 0.7f) {
    for (float z = -12; z < 16; z += 0.7f) {
      const Rect rect = Rect::around({x, z}, 0.2f);
      // A face belongs to a query when its bounding rectangle touches it, even if the triangle
      // itself does not. The count over the full list has to follow the same rule.
      const auto overlaps = [&](const RoadCollisionTriangle& face) {
        Rect bounds;
        for (const glm::vec3& vertex : face.vertices) bounds.enclose(xz(vertex));
        return bounds.overlaps(rect);
      };
      ASSERT_EQ(std::ssize(faces_in(network, rect)), std::ranges::count_if(all, overlaps)) << x << ' ' << z;
    }
  }
  // A rectangle with its corners swapped encloses nothing.
  EXPECT_TRUE(faces_in(network, {{5, 5}, {0, 0}}).empty());
}

TEST(RoadCollision, EveryFaceOfABridgeLooksOutOfIt) {
  const float deck_m = engine::planet::planetary_height_at(highland_frame(), 0, 0) + 60;
  RoadDefinition road = road_through("ab", {{0, deck_m, 0}, {0, deck_m, 60.5f}});
  road.structures = {{Bridge{1.2f, 24}, 0, 60}};

  int pier_faces = 0;
  for (const RoadCollisionTriangle& face : faces_in(network_of({road}), Rect::around({}, 100))) {
    const glm::vec3 centroid = centroid_of(face);
    const bool is_pier = face.tag == RoadCollisionTag::Bridge && std::abs(centroid.x) < 2.4f && face.normal.y > -0.5f;
    // A normal looks outwards if it points away from a place inside the same solid. For a pier
    // that is a point in its column, 1.6 m from the centre line at z = 12 or 36; for the deck it
    // is a point on the centre line, 0.7 m below the road.
    const glm::vec3 inside = is_pier ? glm::vec3(std::copysign(1.6f, centroid.x), deck_m - 2, centroid.z < 24 ? 12 : 36)
                                     : glm::vec3(0, deck_m - 0.7f, centroid.z);
    EXPECT_GT(glm::dot(face.normal, centroid - inside), 0) << testing::PrintToString(centroid);
    pier_faces += is_pier;
  }
  // Two places along the road, two columns at each, five faces that do not look down, two
  // triangles per face.
  EXPECT_EQ(pier_faces, 2 * 2 * 5 * 2);
}

TEST(RoadCollision, AWalledRoadIsATubeAndAJunctionFacesUp) {
  RoadDefinition tube = road_through("ab", {{0, 0, 0}, {0, 0, 16.4f}});
  tube.structures = {{Walled{5.5f, 0.6f}, 0, 2}};
  const RoadNetwork network = network_of({tube, road_through("bc", {{0, 0, 16.4f}, {0, 0, 300}})});

  std::vector<glm::vec3> wall_normals;
  for (const RoadCollisionTriangle& face : faces_in(network, Rect::around({}, 20))) {
    if (face.tag == RoadCollisionTag::Walled) {
      wall_normals.push_back(glm::round(face.normal));
    } else {
      // The shoulder falls 0.1 m over 1 m, so its normal has a y of about 0.995.
      EXPECT_GT(face.normal.y, 0.99);
    }
  }
  const glm::vec3 east(1, 0, 0), up(0, 1, 0);
  // The order counts too. The first three pairs look into the tube, the next three out of it, and
  // the last four faces look down. None looks along the road, so both ends stay open.
  EXPECT_THAT(wall_normals, testing::ElementsAre(east, east, -east, -east, -up, -up, -east, -east, east, east, up, up,
                                                 -up, -up, -up, -up));
  // Both roads are cut back from their shared node, so what is found here is the junction's
  // pavement.
  EXPECT_FALSE(faces_in(network, Rect::around({0, 16.4f}, 0.1f)).empty());
}

/// Every bit of a face, so that two lists compare exactly.
std::vector<std::uint32_t> bits_of(const std::vector<RoadCollisionTriangle>& faces) {
  std::vector<std::uint32_t> bits;
  for (const RoadCollisionTriangle& face : faces) {
    // Comparing bits rather than floats also tells -0 from 0.
    for (const glm::vec3& point : {face.vertices[0], face.vertices[1], face.vertices[2], face.normal}) {
      for (int axis = 0; axis < 3; ++axis) bits.push_back(std::bit_cast<std::uint32_t>(point[axis]));
    }
    bits.push_back(static_cast<std::uint32_t>(face.tag));
  }
  return bits;
}

TEST(RoadCollision, CullingStationsKeepsEveryFaceOfEveryQuery) {
  // Lifted off the ground so that its bridges stand on piers, and rolled here and there so that its walls lean.
  std::vector<glm::vec3> points = winding_points(24);
  for (glm::vec3& point : points)
    point.y = engine::planet::planetary_height_at(highland_frame(), point.x, point.z) + 15;
  RoadDefinition road = road_through("ab", points);
  road.spline.knots[5].roll_rad = 0.2f;
  road.spline.knots[10].roll_rad = -0.3f;
  road.structures = {{Bridge{1.2f, 24}, 280, 760}, {Walled{5.5f, 0.6f}, 900, 1130}, {Bridge{1, 31}, 1400, 1790}};
  const RoadNetwork network = network_of({road});
  const CompiledRoad& compiled = network.roads()[0];

  constexpr float offsets_m[] = {-14, -9, -5.2f, -2, 0, 3, 5.1f, 8.5f};
  constexpr float reaches_m[] = {0.001f, 0.3f, 2, 7, 26};
  std::set<RoadCollisionTag> tags;
  std::size_t face_count = 0;
  int pier_faces = 0;  ///< the sides of a pier reach far below its deck
  for (int query = 0; query < 2'000; ++query) {
    const float distance_m = (compiled.length_m() + 40) * static_cast<float>(query) / 2'000 - 20;
    // Eight offsets and five reaches share no factor, so 40 queries in a row try each pair once.
    // The distance runs from 20 m before the road to about 20 m past its end.
    const glm::vec3 centre = compiled.station_at(distance_m).point(offsets_m[query % std::size(offsets_m)]);
    const float reach_m = reaches_m[query % std::size(reaches_m)];
    const Rect rect{xz(centre) - glm::vec2(reach_m, 0.5f * reach_m), xz(centre) + glm::vec2(0.5f * reach_m, reach_m)};

    std::vector<RoadCollisionTriangle> culled, plain;
    road_collision_triangles_in_aabb_impl(network, rect, highland_frame(), culled);
    road_collision_triangles_in_aabb_unculled(network, rect, highland_frame(), plain);
    ASSERT_EQ(bits_of(culled), bits_of(plain)) << query;
    for (const RoadCollisionTriangle& face : culled) {
      tags.insert(face.tag);
      pier_faces += face.tag == RoadCollisionTag::Bridge && std::abs(face.vertices[0].y - face.vertices[1].y) > 5;
    }
    face_count += culled.size();
  }
  // Guards against passing on empty lists: the queries must have met three kinds of face, and
  // piers among them.
  EXPECT_EQ(tags.size(), 3);
  EXPECT_GT(face_count, 20'000);
  EXPECT_GT(pier_faces, 0);
}

}  // namespace
