/*
 * Checks the collision queries on hand-worked cases: a downward ray, the closest point, a sphere's
 * deepest contact and a capsule's push-out. They share one floor triangle, with a wall added for
 * the capsule. tagged() copies the floor with another surface, so that two coincident triangles
 * show which surface a query reports.
 */
#include "kit/vectors.hpp"
#include "world_collision/capsule.hpp"

namespace {

using namespace engine::world_collision;
using kit::is_near;

// The winding gives an upward normal: (b - a) x (c - a) = (0, 16, 0). The long edge lies on x + z
// = 4.
const CollisionTriangle floor_triangle{{0, 0, 0}, {0, 0, 4}, {4, 0, 0}};

CollisionTriangle tagged(CollisionSurface surface) {
  return {floor_triangle.a, floor_triangle.b, floor_triangle.c, surface};
}

TEST(Triangles, ARayHitsWithinItsTolerances) {
  // The ray reaches 2 m, so a start at 2.01 m misses. A start 0.5 mm under the face still hits at
  // distance 0, one 2 mm under does not; edges and corners count as hits, NaN does not.
  const std::pair<glm::vec3, std::optional<float>> cases[] = {
      {{1, 2, 1}, 2}, {{1, 2.01, 1}, {}}, {{1, -0.0005, 1}, 0}, {{1, -0.002, 1}, {}},
      {{2, 1, 2}, 1}, {{2.01, 1, 2}, {}}, {{0, 1, 0}, 1},       {{NAN, 1, 1}, {}}};
  for (const CollisionSurface first : {CollisionSurface::Terrain, CollisionSurface::WorldObject}) {
    const std::array triangles{tagged(first), tagged(CollisionSurface::RoadSurface)};
    for (const auto& [origin, distance] : cases) {
      const auto hit = raycast_down_in_triangles(triangles, origin, ray_tolerance_m, 2);
      EXPECT_EQ(hit.transform([](const StaticRayHit& found) { return found.distance; }), distance);
      EXPECT_TRUE(!hit || hit->surface == first);
    }
  }
}

TEST(Triangles, TheClosestPointLiesOnACornerAnEdgeOrTheFace) {
  const std::pair<glm::vec3, glm::vec3> cases[] = {
      {{-1, 1, -1}, {0, 0, 0}}, {{-1, 1, 6}, {0, 0, 4}}, {{6, 1, -1}, {4, 0, 0}}, {{-1, 1, 1}, {0, 0, 1}},
      {{3, 1, -1}, {3, 0, 0}},  {{4, 1, 2}, {3, 0, 1}},  {{1, -1, 2}, {1, 0, 2}}};
  for (const auto& [point, closest] : cases) {
    EXPECT_THAT(closest_point_on_triangle(point, floor_triangle.a, floor_triangle.b, floor_triangle.c),
                is_near(closest));
  }
}

TEST(Triangles, ASphereLeavesByTheNearestWay) {
  const std::array triangles{floor_triangle, tagged(CollisionSurface::RoadSurface)};
  // The centre is 0.25 below the face, so a sphere of radius 1 leaves downwards by 1 - 0.25 =
  // 0.75.
  const StaticSphereContact below = deepest_sphere_contact_in_triangles(triangles, {1, -0.25, 1}, 1).value();
  EXPECT_EQ(below.normal * below.depth, glm::vec3(0, -0.75, 0));
  EXPECT_EQ(below.surface, CollisionSurface::RoadSurface);
  // With the centre in the plane neither side is nearer, and the normal from the winding decides.
  EXPECT_EQ(deepest_sphere_contact_in_triangles(triangles, {1, 0, 1}, 1).value().normal, glm::vec3(0, 1, 0));
  EXPECT_FALSE(deepest_sphere_contact_in_triangles(triangles, {1, 1, 1}, 1));
}

TEST(Triangles, ACapsuleGoesBackTheWayItCame) {
  const CollisionTriangle wall{{0, -9, -9}, {0, 9, 0}, {0, -9, 9}};
  const struct {
    CollisionTriangle triangle;
    CapsuleMove move;
    glm::vec3 push;
  } cases[] = {
      {wall, {{1, 0, 0}, {0.25, 0, 0}}, {0.1, 0, 0}},
      {wall, {{1, 0, 0}, {-0.05, 0, 0}}, {0.3, 0, 0}},
      {wall, {{-1, 0, 0}, {-0.05, 0, 0}}, {-0.3, 0, 0}},
      {wall, {{1, 0, 0}, {0.36, 0, 0}}, {}},
      {floor_triangle, {{1, 0, 1}, {1, -0.1, 1}}, {0, 0.35, 0}},
      {floor_triangle, {{-1, 0.1, 1}, {-0.2, 0.1, 1}}, {-0.15, 0, 0}},
  };
  // The side the move came from gives the direction, the distance to the triangle gives the size:
  // from x = 1 to -0.05 the wall pushes by 0.35 - 0.05 = 0.3 towards +x, while a move from x = -1
  // to the same place is pushed towards -x.
  for (const auto& [triangle, move, push] : cases) {
    EXPECT_THAT(push_out_of_triangle({move.to, 0.35f, 0.9f}, move, triangle), is_near(push));
  }
}

}  // namespace
