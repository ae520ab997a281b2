/*
 * Checks where player bases are sited and whether the ground around them can be used.
 * canonical_bases() generates the real bases once and the tests share them. Surroundings compiles
 * the region around a place and answers two questions about it: how high a point is above the
 * ground, and whether scenery is near. The choice of facilities is tested apart from this, on
 * small registries made by workshops_at.
 */
#include <algorithm>

#include "kit/results.hpp"
#include "kit/vectors.hpp"
#include "support/json.hpp"
#include "world_collision/scenery_queries.hpp"
#include "world_collision/terrain.hpp"
#include "worldgen/bases/clear_ground.hpp"
#include "worldgen/bases/placement.hpp"
#include "worldgen/bases/siting.hpp"
#include "worldgen/bases/tiers.hpp"
#include "worldgen/region/region.hpp"

namespace {

using namespace engine;
using namespace engine::worldgen;
using kit::value_of;

// The static is filled on the first call and kept until the program ends, so references into it
// stay valid and generation is paid for once.
const std::vector<BaseDefinition>& canonical_bases() {
  static const std::vector<BaseDefinition> bases = generate_bases(canonical_world_seed);
  return bases;
}

/// The world around a place, as the server sees it.
struct Surroundings {
  CompiledPlanetRegion region;
  std::vector<world_collision::AnchoredScenery> scenery;
  glm::vec3 point;

  // The region has to be compiled before the point is set, because its frame converts the place to
  // local metres. The objects of all the bases are added, not just those of the base being looked
  // at.
  explicit Surroundings(const planet::PlanetFixedPosition& place) {
    const auto tile = value_of(planet::PlanetTileId::from_geodetic(value_of(place.to_geodetic()), region_tile_level));
    region = value_of(CompiledPlanetRegion::compile(tile, region_detail_radius_m, canonical_planet_inhabited()));
    point = region.frame.fixed_to_local_f32(place);
    for (const BaseDefinition& base : canonical_bases()) {
      scenery.push_back(world_collision::AnchoredScenery::at(base.position, base.objects));
    }
  }

  float height_above_ground_m(const glm::vec3& place) const {
    // The ray starts 50 m above the place and reaches 200 m, so it finds ground down to 150 m
    // below it; with none in reach, value() throws. The road network is passed too, so a road
    // surface counts as ground. A negative result means that the place is buried.
    const glm::vec3 above = place + glm::vec3(0, 50, 0);
    return place.y - world_collision::raycast_down_in_planet_region(region.frame, &region.road_network, above, 200)
                         .value()
                         .point.y;
  }

  /// At any height, so that the inside of a building counts.
  bool has_scenery_within(float half_side_m) const {
    const glm::vec3 reach(half_side_m, 100, half_side_m);
    std::vector<world_collision::CollisionTriangle> triangles;
    collision_triangles_in_aabb(region.object_context(scenery), {point - reach, point + reach}, triangles);
    return !triangles.empty();
  }
};

TEST(Bases, HaveAWorkspaceAndAWireForm) {
  BaseDefinition base = unplaced_base(BaseTier::Starter);
  // Both corner cells belong to the workspace: the bounds are inclusive.
  EXPECT_TRUE(base.workspace.contains_all(std::vector<glm::ivec3>{{6, 8, 10}, {-6, 0, -10}}));
  for (const glm::ivec3& outside : {glm::ivec3(7, 0, 0), {0, -1, 0}, {0, 0, -11}}) {
    // The origin lies inside, so the refusal shows that a single cell outside is enough; the three
    // cases step over one axis each.
    EXPECT_FALSE(base.workspace.contains_all(std::array{glm::ivec3(0), outside}));
  }

  base.facility_id = {7};
  base.objects = {{"core:light-pole", {1, 2, 3}, 0.5f}};
  // The whole text is compared, which fixes the order of the members and the values of those left
  // unset, such as settlement 0 and a scale of 1.
  EXPECT_EQ(json::write(base),
            R"({"id":"base:starter-yard","name":"Starter Yard","facility_id":7,"settlement_id":0,)"
            R"("position":{"x_m":0.0,"y_m":0.0,"z_m":0.0},"tier":"starter","purchase_cost_credits":0,)"
            R"("workspace":{"min_cells":[-6,0,-10],"max_cells":[6,8,10]},"objects":[{"object_id":"core:light-pole",)"
            R"("local_position":[1.0,2.0,3.0],"yaw_rad":0.5,"scale":[1.0,1.0,1.0]}]})");
}

/// Each settlement has a workshop of the same id; those listed as ports have a harbour too.
PlanetSettlementRegistry workshops_at(const std::vector<planet::GeodeticCoord>& places,
                                      const std::vector<std::uint64_t>& ports) {
  std::vector<PlanetSettlementRecord> settlements;
  std::vector<PlanetFacilityRecord> facilities;
  // The index serves as the id of both the settlement and its workshop. Harbours get 100 + id,
  // which stays clear of the workshops' ids as long as there are at most 100 places, and a port's
  // id must be an index into the places.
  for (std::uint64_t id = 0; id < places.size(); ++id) {
    settlements.push_back({.facility_ids = {{id}}, .id = {id}, .position = places[id]});
    facilities.push_back({{id}, {id}, places[id], FacilityKind::Workshop});
  }
  for (const std::uint64_t id : ports) {
    settlements[id].facility_ids.push_back({100 + id});
    facilities.push_back({{100 + id}, {id}, places[id], FacilityKind::Harbor});
  }
  return {settlements, facilities, 0};
}

TEST(Bases, EachIsTheNearestThatKeepsItsDistance) {
  // No land is as good for a start as the real starter base's, and the others lie on the far side of the planet.
  const auto start = canonical_planet_inhabited().settlements.facility(canonical_bases()[0].facility_id)->position;
  // The point lies distance_m north of the antipode, hence half the planet's circumference less
  // distance_m from the start: a larger number is nearer to the start.
  const auto short_of_the_antipode = [&](double distance_m) {
    return planet::GeodeticCoord{distance_m / planet::planet_radius_m - start.latitude_rad,
                                 start.longitude_rad + pi<double>};
  };
  std::vector<planet::GeodeticCoord> places{start, start};
  for (const double distance_m : {60'000, 60'000, 53'000, 51'000, 40'000, 10'000})
    places.push_back(short_of_the_antipode(distance_m));

  std::vector<std::uint64_t> ids;
  // Place 0 is the start, with 1 on the same spot. Of the two at 60 km, 3 is expected. Place 4 is
  // then only 7 km from it and is passed over, while 5 is 9 km away and is taken. The last base
  // needs a harbour: ports 1 and 4 are too near to earlier choices, which leaves 7.
  for (const auto& workshop : choose_base_facilities(workshops_at(places, {1, 4, 7}))) ids.push_back(workshop.id.value);
  EXPECT_THAT(ids, testing::ElementsAre(0, 3, 5, 7));
  // With 7 no longer a port, the remaining ports are both too near to a chosen base, and the
  // choice fails rather than give up the harbour.
  EXPECT_THROW(choose_base_facilities(workshops_at(places, {1, 4})), BrokenInvariant);
}

TEST(Bases, StandApartAtWorkshopsWithTheirObjectsOnTheGround) {
  const PlanetSettlementRegistry& registry = canonical_planet_inhabited().settlements;
  const std::vector<BaseDefinition>& bases = canonical_bases();
  ASSERT_EQ(bases.size(), 4u);
  EXPECT_TRUE(registry.has_facility(*registry.settlement(bases[3].settlement_id), FacilityKind::Harbor));
  const LandscapeRelief relief = starter_landscape_relief(registry.facility(bases[0].facility_id)->position);
  // The starter base needs low relief close by and high relief further out, so the first bound is
  // an upper one and the other two are lower ones.
  EXPECT_TRUE(relief.near_m <= 18 && relief.middle_m >= 35 && relief.far_m >= 90);

  for (const BaseDefinition& base : bases) {
    const Surroundings surroundings(base.position);
    EXPECT_TRUE(surroundings.has_scenery_within(1)) << "the workshop stands on the origin";
    const auto frame = value_of(planet::PlanetLocalFrame::at(base.position));
    EXPECT_EQ(base.objects.size(), base.tier < BaseTier::Regional ? 5u : 6u);
    for (const world_objects::WorldObjectInstance& object : base.objects) {
      // An object's position is local to its base's frame, while the ground is queried in the
      // region's frame; the fixed position links the two.
      const glm::vec3 foot =
          surroundings.region.frame.fixed_to_local_f32(frame.local_f32_to_fixed(object.local_position));
      // A yard is laid out for its city's streets alone, so a passing highway may bank the ground up around it.
      const auto& network = surroundings.region.road_network;
      const auto road = network.road_surface_at(foot.x, foot.z);
      if (road && network.roads()[road->road].definition.id.starts_with("planet:road:")) continue;
      // A light pole must stand almost on the ground, whereas other objects may be up to 4 m above
      // it at their origin. None may be sunk by 0.2 m or more.
      const float greatest_lift_m = object.object_id == "core:light-pole" ? 0.3f : 4.0f;
      EXPECT_THAT(surroundings.height_above_ground_m(foot),
                  testing::AllOf(testing::Gt(-0.2f), testing::Lt(greatest_lift_m)))
          << base.id << ' ' << object.object_id;
    }
  }
}

TEST(Bases, HaveClearGroundForAPlayerAndForBuildFrames) {
  for (const BaseDefinition& base : canonical_bases()) {
    SCOPED_TRACE(base.id);
    const ClearGround ground = find_clear_ground(base, canonical_planet_inhabited());
    const Surroundings player(ground.player);
    EXPECT_FALSE(player.has_scenery_within(1));
    // This allows from 0.01 m under the ground to 0.21 m above it.
    EXPECT_NEAR(player.height_above_ground_m(player.point), 0.1, 0.11);
    EXPECT_LE(glm::distance(ground.player.vector(), base.position.vector()), 90);
    EXPECT_GT(value_of(ground.player.to_geodetic()).altitude_m, 0);

    // A cell counts as half a metre: a workspace reaching 10 cells along z gives 0.5 * 10 + 0.25 =
    // 5.25 m.
    const float half_side_m = 0.5f * static_cast<float>(base.workspace.max_cells.z) + 0.25f;
    // The player's place goes in first, so index 0 below stands for the player and the later
    // entries for build frames.
    std::vector<planet::PlanetFixedPosition> earlier{ground.player};
    EXPECT_GE(ground.build_frames.size(), 4u);
    for (const planet::PlanetFixedPosition& place : ground.build_frames) {
      const Surroundings frame(place);
      EXPECT_FALSE(frame.has_scenery_within(half_side_m + 1));
      // The four corners and the centre are sampled; the ground may rise through the frame by less
      // than 5 cm at these points.
      for (const glm::vec3& corner : {glm::vec3(1, 0, 1), {1, 0, -1}, {-1, 0, 1}, {-1, 0, -1}, {0, 0, 0}}) {
        EXPECT_GT(frame.height_above_ground_m(frame.point + corner * half_side_m), -0.05);
      }
      for (std::size_t other = 0; other < earlier.size(); ++other) {
        // Squares along the axes are clear of each other once they are apart on one axis, so the
        // larger gap counts. With a half side of 5.25 m, two frames need more than 2 * 5.25 + 1 =
        // 11.5 m, and a frame and the player more than 6.25 m.
        const glm::vec2 gap = glm::abs(xz(frame.region.frame.fixed_to_local_f32(earlier[other]) - frame.point));
        EXPECT_GT(std::max(gap.x, gap.y), (other == 0 ? 1 : 2) * half_side_m + 1);
      }
      earlier.push_back(place);
    }
    const Surroundings first(ground.build_frames.at(0));
    EXPECT_LT(first.height_above_ground_m(first.point), 1.5) << "nearly level";
  }
}

}  // namespace
