/*
 * Compiles regions of the planet and checks what they hold: roads cut from the strategic links,
 * cities with their buildings, and the list of links nearby. A place is turned into a tile, and
 * the tile is compiled against the canonical world, or against a nearly empty one where a refusal
 * is wanted. Several tests compare the region with a slower or separate reckoning of the same
 * thing, such as a scan of all links or a city compiled by itself.
 */
#include "worldgen/region/region.hpp"

#include <algorithm>

#include "kit/results.hpp"
#include "kit/vectors.hpp"
#include "support/pool.hpp"
#include "world_collision/scenery_queries.hpp"
#include "worldgen/region/strategic_roads.hpp"

namespace {

using namespace engine;
using namespace engine::worldgen;
using kit::outcome_of;
using kit::value_of;
using planet::GeodeticCoord;

planet::PlanetTileId tile_at(const GeodeticCoord& place) {
  return value_of(planet::PlanetTileId::from_geodetic(place, region_tile_level));
}

// Hands back the result unopened, so that a caller can report the error of a failed compile
// instead of stopping at it.
RegionResult<CompiledPlanetRegion> region_at(const GeodeticCoord& place) {
  return CompiledPlanetRegion::compile(tile_at(place), region_detail_radius_m, canonical_planet_inhabited());
}

// Metres over the radius give radians. For longitude this is true only at the equator, so the
// offsets must stay small against the planet. Latitude comes first in the coordinate, hence the
// swapped order.
GeodeticCoord on_the_equator(double east_m, double north_m = 0) {
  return {north_m / planet::planet_radius_m, east_m / planet::planet_radius_m};
}

// The vicinity is 1,000 m around the origin. Points 2 and 4 each bring their neighbours, giving
// 1-3 and 3-5, which join into the run 1-5 although point 3 is outside. Point 8 ends section 0,
// giving 7-8, and starts section 2, giving 8-9. Section 1 begins and ends at point 8, so nothing
// comes of it, and the end index 99 is cut to the last point, 9.
TEST(StrategicRoads, FollowTheRunsOfEachSectionAndCarryItsCrossings) {
  const RoadClassStandard standard{.design_speed_m_s = 20, .lane_width_m = 3, .shoulder_width_m = 1, .max_grade = 0.1f};
  PlanetTransportLink link{.sections = {{.standard = standard, .end_index = 8},
                                        {.standard = standard, .start_index = 8, .end_index = 8},
                                        {.standard = standard, .start_index = 8, .end_index = 99}},
                           .id = {0xAB},
                           .road_class = 2};
  // Points 2, 4, 8 and 9 lie in the vicinity.
  for (const double east_m : {-3'000, -2'000, -800, -1'200, -400, 2'000, 3'000, 1'200, 400, 600}) {
    // The size is read before the point is added, so north runs from -400 m at point 0 to 500 m at
    // point 9.
    link.polyline.push_back(on_the_equator(east_m, 100.0 * static_cast<double>(link.polyline.size()) - 400));
  }
  // The leg from point 8 to point 9 runs from (400, 400) to (600, 500). The first two crossings
  // lie on it about 22 m apart, the third on its end and the fourth 60 m south of its start. The
  // fifth lies on it too but does not name this link.
  const PlanetTransportCrossing crossings[] = {
      {.link_a = link.id, .position = on_the_equator(530, 465)},
      {.link_b = link.id, .position = on_the_equator(510, 455), .structure_kind = 1},
      {.link_a = link.id, .position = on_the_equator(600, 500)},
      {.link_a = link.id, .position = on_the_equator(400, 340)},
      {.position = on_the_equator(440, 420)},
  };
  const auto frame = value_of(planet::PlanetLocalFrame::from_geodetic({}));
  const auto sections = compile_strategic_road_sections(link, {{{}, 1'000}, frame, {}, crossings});

  ASSERT_EQ(sections.size(), 3u);
  EXPECT_EQ(sections[0].id, "planet:road:00000000000000ab:0:1-5");
  EXPECT_EQ(sections[1].id, "planet:road:00000000000000ab:0:7-8");
  EXPECT_EQ(sections[2].id, "planet:road:00000000000000ab:2:8-9");
  EXPECT_EQ(sections[2].spline.knots.size(), 4u);

  const roads::RoadNetwork network = value_of(roads::RoadNetwork::compile(sections));
  // The second and third sections share point 8 and so meet in a junction; the run 1-5 touches
  // neither.
  ASSERT_EQ(network.junctions().size(), 1u);
  EXPECT_EQ(network.junctions()[0].node_id, "planet:road-node:00000000000000ab:8");
  const auto& spans = sections[2].structures;
  // The first two crossings lie closer together than the 36 m of one span and leave a single span
  // between them. The crossing on the last point gives the other, which is cut off at the end of
  // the road.
  ASSERT_EQ(spans.size(), 2u);
  EXPECT_EQ(spans[0].kind, roads::RoadStructureKind(roads::Walled{5.5f, 0.6f}));
  EXPECT_NEAR(spans[0].end_m - spans[0].start_m, 36, 1e-3);
  EXPECT_EQ(spans[1].kind, roads::RoadStructureKind(roads::Bridge{1.2f, 24}));
  EXPECT_EQ(spans[1].end_m, network.roads()[2].length_m());
}

TEST(Region, RefusesABadRadiusAndPassesOnTheFaultOfACity) {
  PlanetInhabitedRegistry world;
  const auto outcome = [&](float radius_m) {
    return outcome_of(CompiledPlanetRegion::compile(tile_at({}), radius_m, world));
  };
  for (const float radius_m : {0.0f, -1.0f, NAN, infinity<float>}) {
    EXPECT_EQ(outcome(radius_m), "region detail radius must be finite and positive");
  }
  // The smallest float above zero is still positive, so it passes, and a world without settlements
  // compiles.
  EXPECT_EQ(outcome(1e-45f), "ok");
  // The settlement names facility 1 while the list of facilities is empty, so the city fails and
  // the region puts its own words before that error.
  world.settlements = {{{.facility_ids = {{1}}}}, {}, 0};
  EXPECT_EQ(outcome(1), "could not expand region city: settlement references missing facility 0000000000000001");
}

/// Settlements from south to north, the crossings, the poles, and whatever lies nearest to the edges of the cube.
std::vector<GeodeticCoord> trying_places(const PlanetInhabitedRegistry& world) {
  std::vector<GeodeticCoord> places{{pi<double> / 2, 0}, {-pi<double> / 2, 0}};
  const auto& settlements = world.settlements.settlements();
  for (std::size_t index = 0; index < settlements.size(); ++index) {
    const auto on_cube = value_of(planet::CubeFacePoint::from_direction(settlements[index].position.direction()));
    // Coordinates on a face run from -1 to 1, so the larger of the two tells how near the closest
    // edge is.
    const bool is_at_edge = std::max(std::abs(on_cube.u), std::abs(on_cube.v)) > 0.995;
    if (is_at_edge || index % 13 == 0) places.push_back(settlements[index].position);
  }
  const auto& crossings = world.transport.crossings;
  // The added 1 keeps the step above zero when there are fewer than 60 crossings, and holds the
  // sample to 60 places at most. With 600 crossings the step is 11, which gives 55 places.
  for (std::size_t index = 0; index < crossings.size(); index += crossings.size() / 60 + 1) {
    places.push_back(crossings[index].position);
  }
  return places;
}

/// What is wrong with the region around a place, if anything.
std::string fault_around(const GeodeticCoord& place) {
  const auto region = region_at(place);
  if (!region) return describe(region.error());

  for (const CompiledPlanetCity& city : region->cities) {
    for (const PlanetTransportGateway& gateway : city.gateways) {
      if (gateway.mode != PlanetTransportMode::Road) continue;
      // A street that passes within a metre of a gateway takes its place; the road then ends on that pavement.
      const auto& ends = city.road_endpoints;
      if (std::ranges::find(ends, gateway.node_id, &PlanetCityRoadEndpoint::node_id) == ends.end()) continue;
      const auto junctions = region->road_network.junctions();
      const auto junction = std::ranges::find(junctions, gateway.node_id, &roads::CompiledJunction::node_id);
      // The link id is padded to 16 digits, so the prefix of one link cannot match the start of a
      // longer id.
      const std::string prefix = fmt::format("planet:road:{:016x}", gateway.link_id.value);
      if (junction == junctions.end() ||
          std::ranges::none_of(junction->road_ids, [&](auto& id) { return id.starts_with(prefix); })) {
        return fmt::format("{} does not reach {}", prefix, gateway.node_id);
      }
    }
  }
  return "";
}

TEST(Region, CompilesAllOverThePlanetWithRoadsThatReachTheirCities) {
  const std::vector<GeodeticCoord> places = trying_places(canonical_planet_inhabited());
  // The workers only return text, and the check is made once on this thread. Erasing the empty
  // strings leaves the real faults.
  auto faults = pool::map(places.size(), [&](std::size_t index) { return fault_around(places[index]); });
  std::erase(faults, "");
  EXPECT_THAT(faults, testing::IsEmpty());
}

TEST(Region, ListsTheLinksThatAScanOfEveryPointFinds) {
  const PlanetInhabitedRegistry& world = canonical_planet_inhabited();
  const auto distance_m = [](const auto& a, const auto& b) { return value_of(planet::great_circle_distance_m(a, b)); };
  const auto ferry = std::ranges::find(world.transport.links, PlanetTransportMode::Ferry, &PlanetTransportLink::mode);
  ASSERT_NE(ferry, world.transport.links.end());

  // The middle of a ferry lies far from its ports, where points are sparse; the crossing tries the
  // roads.
  for (const GeodeticCoord& place :
       {ferry->polyline[ferry->polyline.size() / 2], world.transport.crossings.at(0).position}) {
    const CompiledPlanetRegion region = value_of(region_at(place));
    const GeodeticCoord centre = region.tile.center_geodetic();
    std::vector<PlanetTransportLinkId> expected;
    for (const PlanetTransportLink& link : world.transport.links) {
      const bool is_road = link.mode == PlanetTransportMode::Road;
      double margin_m = is_road ? 5'000 : 0;
      // A leg can pass close by while both its ends are far off. Widening the reach by the longest
      // leg catches this: with a leg of 50 km, points count up to 70 km away.
      for (std::size_t leg = 1; !is_road && leg < link.polyline.size(); ++leg) {
        margin_m = std::max(margin_m, distance_m(link.polyline[leg - 1], link.polyline[leg]));
      }
      const auto is_near = [&](const GeodeticCoord& point) { return distance_m(centre, point) <= 20'000 + margin_m; };
      if (std::ranges::any_of(link.polyline, is_near)) expected.push_back(link.id);
    }
    EXPECT_FALSE(expected.empty());
    // Compares order too, so the region must list its links in the order of the network.
    EXPECT_EQ(region.transport_link_ids, expected);
  }
}

TEST(Region, IsTheSameForAnyNumberOfWorkersAndItsBuildingsAreSolid) {
  // Far from the equator, where the axes of a city and of its region differ most.
  const PlanetSettlementRecord& settlement = canonical_planet_inhabited().settlements.settlements().back();
  const auto compile = [&] { return value_of(region_at(settlement.position)); };
  const CompiledPlanetRegion alone = pool::with_workers(1, compile), together = pool::with_workers(7, compile);
  const auto definition = &roads::CompiledRoad::definition;
  EXPECT_TRUE(alone.cities == together.cities && alone.objects == together.objects);
  EXPECT_TRUE(
      std::ranges::equal(alone.road_network.roads(), together.road_network.roads(), {}, definition, definition));

  // The same city compiled outside any region, in a frame of its own, serves as the reference.
  const CompiledPlanetCity own =
      value_of(compile_planet_city(settlement, CityCompileInputs::of(canonical_planet_inhabited())));
  ASSERT_FALSE(own.objects.empty());
  for (const world_objects::WorldObjectInstance& building : own.objects) {
    // Takes a point of the building from the city's frame to the planet's fixed axes and from
    // there into the region's frame.
    const auto moved = [&](const glm::vec3& offset) {
      return alone.frame.fixed_to_local_f32(
          own.frame.local_f32_to_fixed(building.local_position + building.rotation() * offset));
    };
    const auto is_same = [&](const PlanetRegionObject& object) {
      // A point 100 m in front of the object shows place and heading at once: a turn of only
      // 0.0001 rad moves it by 1 cm, twice what is allowed. Height is left out of the comparison.
      const glm::vec3 front = object.instance.local_position + object.instance.rotation() * glm::vec3(0, 0, 100);
      return glm::distance(xz(front), xz(moved({0, 0, 100}))) < 0.005f;
    };
    EXPECT_TRUE(std::ranges::any_of(alone.objects, is_same));
    // The ray starts 30 m above the building's origin and is given 28 m, so it ends 2 m short of
    // it and has to meet something that stands higher.
    EXPECT_TRUE(world_collision::raycast_down(alone.object_context({}), moved({0, 30, 0}), 28));
  }
}

}  // namespace
