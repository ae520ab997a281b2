/*
 * Checks collision queries against placed world objects: rays, character pushes and triangle
 * searches. Region wraps an index and turns into the context that the queries take, all in one
 * shared planet frame. The culling case is the broadest: it rebuilds the expected triangles
 * straight from the meshes and compares them with what the search returns, both for objects in a
 * region and for those of an anchored base.
 */
#include <map>

#include "kit/results.hpp"
#include "kit/vectors.hpp"
#include "support/split_mix.hpp"
#include "world_collision/scenery_queries.hpp"
#include "world_objects/catalog.hpp"

namespace {

using namespace engine::planet;
using namespace engine::world_collision;
using namespace engine::world_objects;
using kit::is_near;

const PlanetLocalFrame frame = kit::value_of(PlanetLocalFrame::from_geodetic({1.5, 2.0}));

struct Region {
  WorldObjectCollisionIndex index;

  explicit Region(const std::vector<WorldObjectInstance>& objects) {
    for (const WorldObjectInstance& object : objects) index.add(object);
  }
  // The context points at this region's index, so the region must outlive it.
  operator WorldObjectContext() const { return {{}, {&index, 1}, frame}; }
};

TEST(Scenery, ARoofCanBeStoodOnAndACanopyWalkedUnder) {
  const Region region({{"core:castle"},
                       {"core:workshop-small", {128, 10, 0}, pi<float> / 2, {2, 1, 1}},
                       {"core:fuel-canopy", {-50, 0, 0}},
                       {"core:light-pole", {0, 0, 50}}});
  // Turned a quarter and stretched to double along its own x, the workshop reaches about 14 m
  // along z but only about 5 m along x. So x = 124 is over the roof, 4.38 m above its base at y =
  // 10, and x = 134 is past it.
  const StaticRayHit roof = raycast_down(region, {124, 20, 14}, 10).value();
  EXPECT_THAT(roof.point, is_near({124, 14.38, 14}));
  EXPECT_THAT(roof.normal, is_near({0, 1, 0}));
  EXPECT_FALSE(raycast_down(region, {134, 20, 0}, 10));
  // From y = 20, a ray of 5 m ends at 15, above the roof at 14.38.
  EXPECT_FALSE(raycast_down(region, {124, 20, 14}, 5));

  for (const glm::vec3& clear : {glm::vec3(-50, 0.9, 0), {0.6, 0.9, 50}, {0, 0.9, 0}}) {
    // Compared exactly: a character touching nothing must not be moved at all.
    EXPECT_EQ(resolve_character_position(region, clear, clear, 0.35f, 0.9f), clear);
  }
}

TEST(Scenery, PushesACharacterOutOfACornerOneWallAtATime) {
  // One has a wall at x = 7, the other at z = 0.
  const Region region({{"core:workshop-small"}, {"core:workshop-small", {10, 0, 5}}});
  // The target is 0.2 m from one wall and 0.1 m from the other. With a radius of 0.35, x goes to 7
  // + 0.35 and z to 0 - 0.35.
  EXPECT_THAT(resolve_character_position(region, {8, 0.9, -1}, {7.2, 0.9, -0.1}, 0.35f, 0.9f),
              is_near({7.35, 0.9, -0.35}));
}

TEST(Scenery, CullingLosesNoTriangleOfABaseOrARegion) {
  SplitMix64 random;
  // Steps of a thousandth from -reach to reach, both included.
  const auto within = [&](float reach) { return (static_cast<float>(random.next() % 2001) / 1000 - 1) * reach; };
  std::vector<WorldObjectInstance> objects;
  for (const WorldObjectDefinition& definition : catalog()) {
    // The scale may be negative on any axis, so mirrored objects are covered too.
    objects.push_back(
        {definition.id, {within(15), within(2), within(15)}, within(3), {within(2), within(2), within(2)}});
  }
  const Region region(objects);
  const glm::vec3 base_at(15'000, 900, 8'000);
  // The expected list takes nothing from the first base, so its objects must not turn up in the
  // results.
  const std::array bases{AnchoredScenery::at({}, objects),
                         AnchoredScenery::at(frame.local_f32_to_fixed(base_at), objects)};
  const WorldObjectContext context{bases, {&region.index, 1}, frame};

  std::size_t found_in_all = 0;
  for (int query = 0; query < 600; ++query) {
    const bool at_base = query % 2 == 0;
    // Even queries are laid out in the second base's own frame and then carried into the region's,
    // odd ones are in the region already.
    const auto to_query = [&](const glm::vec3& point) {
      return at_base ? frame.fixed_to_local_f32(bases[1].frame.local_f32_to_fixed(point)) : point;
    };
    const glm::vec3 low = to_query({within(20), within(5), within(20)});
    const Aabb box{low, low + glm::abs(glm::vec3{within(4), within(4), within(4)})};

    std::vector<CollisionTriangle> expected, found;
    for (const WorldObjectInstance& object : objects) {
      const float reach_m = PlacedObject::resolve(object)->reach_m() + xz(box).half_diagonal();
      // An object further off than its own reach plus the box's half diagonal cannot touch the
      // box.
      if (glm::distance(xz(to_query(object.local_position)), xz(box).centre()) > reach_m) continue;
      const WorldObjectMesh& mesh = find_definition(object.object_id)->collision_mesh;
      const auto corner = [&](std::size_t at) {
        return to_query(object.rotation() * (mesh.vertices[mesh.indices[at]].position * object.scale) +
                        object.local_position);
      };
      for (std::size_t at = 0; at < mesh.indices.size(); at += 3) {
        const CollisionTriangle triangle{corner(at), corner(at + 1), corner(at + 2), CollisionSurface::WorldObject};
        if (triangle.bounds().overlaps(box)) expected.push_back(triangle);
      }
    }
    collision_triangles_in_aabb(context, box, found);
    // The expected triangles carry no piece number, so it is cleared before comparing. Order
    // counts as well.
    for (CollisionTriangle& triangle : found) triangle.solid = 0;
    ASSERT_TRUE(found == expected) << "query " << query;
    found_in_all += found.size();
  }
  // Guards against 600 queries that agree because they find nothing.
  EXPECT_GT(found_in_all, 1'000u);
}

TEST(Scenery, TellsTheConvexPiecesOfAnObjectApart) {
  // A workshop is a hall with a roller door, a small door, a band and a roof in front of it and on it, all boxes. A
  // heap of them is no convex piece.
  const Region region({{"core:workshop-small"}, {"core:workshop-small", {0, 0, 30}}});
  std::vector<CollisionTriangle> found;
  collision_triangles_in_aabb(region, Aabb{{-10, -1, -10}, {10, 10, 40}}, found);
  std::map<std::uint32_t, std::size_t> faces_of_solid;
  for (const CollisionTriangle& triangle : found) ++faces_of_solid[triangle.solid];
  // Two workshops of five boxes each.
  EXPECT_EQ(faces_of_solid.size(), 10u);
  for (const auto& [solid, faces] : faces_of_solid) {
    EXPECT_NE(solid, 0u);
    // Six sides of two triangles each. More would mean that two boxes share a number.
    EXPECT_EQ(faces, 12u) << solid;
  }
}

TEST(Scenery, AnEnormousBoxFindsOnlyWhatLiesAroundItsMiddle) {
  const Region region({{"core:warehouse", {100, 0, -100}}, {"core:warehouse", {widest_query_m, 0, 0}}});
  std::vector<CollisionTriangle> found;
  collision_triangles_in_aabb(region, Aabb{{}, {}}.grown_by(3e38f), found);
  // Three indices make a triangle, so this is the mesh of exactly one warehouse: the one at
  // widest_query_m is left out.
  EXPECT_EQ(3 * found.size(), find_definition("core:warehouse")->collision_mesh.indices.size());
}

}  // namespace
