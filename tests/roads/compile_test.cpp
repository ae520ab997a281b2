/*
 * Checks what the compiler of road networks refuses and what it builds. Two tables pair a change
 * to a valid road with the exact outcome: the first breaks a single road, the second sets a road
 * against its neighbour. As the whole text is compared, indices and distances included, the tables
 * also fix which check speaks first when a change breaks more than one rule. The last test follows
 * three roads into a shared node, where their surfaces are cut back and a pavement fills the
 * space.
 */
#include "kit/results.hpp"
#include "kit/vectors.hpp"
#include "road_fixtures/sample_roads.hpp"

namespace {

using namespace engine::roads;
using namespace road_fixtures;
using kit::is_near;
using kit::outcome_of;

/// A change to a valid road, and what comes of it.
struct Fault {
  // A plain function pointer, so a change can capture nothing and has to work through the road it
  // is given.
  void (*make)(RoadDefinition& road);
  std::string_view message;
};

// Variadic because the preprocessor splits arguments at commas inside braces; __VA_ARGS__ puts
// them back together. Two changes can be joined by a comma, which then acts as the comma operator.
#define CHANGE(...) [](RoadDefinition& road) { __VA_ARGS__; }

RoadDefinition northward() { return road_through("ab", {{0, 0, 0}, {0, 0, 100}}); }

// Copies the first key, so that a row differs from a valid road only in the distance and in what
// it changes through the result. Needs a profile that is not empty; the reference lasts until the
// profile grows again.
RoadProfileKey& add_key(RoadDefinition& road, float distance_m) {
  road.profile.push_back(road.profile[0]);
  road.profile.back().distance_m = distance_m;
  return road.profile.back();
}

// A distance in a message is that of the checked place where the fault is first seen, not where it
// begins. The marking whose offset equals its distance crosses the edge at 5 m, yet is reported at
// 6.00 m.
TEST(RoadCompile, NamesTheFaultOfARoad) {
  // Several rows sit just past a limit. Surface 1 ends at 4 m, so a surface 2 that starts at
  // 4.0002 leaves a gap. Spans may touch, as 0 to 9 and 9 to 20 do, but a start at 19 lies inside
  // the second. A speed zone gives its end before its start, and {} stands for no end, so the zone
  // from 50 overlaps the one from 9.
  const Fault faults[] = {
      {CHANGE(road.schema = "v\"2"), R"(unsupported road schema "v\"2")"},
      {CHANGE(road.name = " "), "road requires a namespaced id and non-empty name"},
      {CHANGE(road.spline.closed = true), "roads must be open splines with explicit route endpoints"},
      {CHANGE(road.profile.clear()), "road requires at least one longitudinal profile key"},
      {CHANGE(road.profile[0].distance_m = 0.0002f), "the first road profile key must start at distance 0 m"},
      {CHANGE(add_key(road, NAN)), "road profile key 1 is not strictly ordered"},
      {CHANGE(road.profile[0].blend_width_m = -1), "road profile key 0 has an invalid terrain blend width"},
      {CHANGE(road.profile[0].surfaces.clear()), "road profile key 0 has no surfaces"},
      {CHANGE(road.profile[0].surfaces[2].right_m = 4), "road profile key 0 surface 2 is invalid"},
      {CHANGE(road.profile[0].surfaces[1].material = 5), "road profile key 0 uses a marking as a surface"},
      {CHANGE(road.profile[0].surfaces[2].left_m = 4.0002f), "road profile key 0 has a surface gap"},
      {CHANGE(add_key(road, 9).surfaces[2].drivable = true),
       "road profile key 1 changes interpolated surface topology"},
      {CHANGE(road.structures = {{Bridge{1, 0}, 0, 9}}), "road structure span 0 is invalid or overlaps"},
      {CHANGE(road.structures = {{{}, 0, 9}, {{}, 9, 20}, {{}, 19, 30}}),
       "road structure span 2 is invalid or overlaps"},
      {CHANGE(road.metadata.design_speed_m_s = 0), "road design speed must be finite and positive"},
      {CHANGE(road.metadata.surface = 5), "road metadata surface must be a physical surface material"},
      {CHANGE(road.metadata.speed_zones = {{9, 0, 5}, {{}, 9, 5}, {{}, 50, 5}}),
       "road speed zone 2 is invalid or overlaps its predecessor"},
      {CHANGE(road.metadata.end_node = "a"), "road endpoints require distinct non-empty node ids"},
      {CHANGE(road.metadata.lanes.clear()), "road requires at least one lane"},
      {CHANGE(road.metadata.lanes[0].end_m = 0), R"(road lane "ab:forward" is invalid)"},
      {CHANGE(road.metadata.lanes[1].id = "ab:forward"), R"(road lane id "ab:forward" is duplicated)"},
      {CHANGE(road.metadata.lanes[0].offsets = {{5, 2}, {5, 2}}), R"(road lane "ab:forward" offset key 1 is invalid)"},
      {CHANGE(road.metadata.lanes[0].offset_m = 2.0002f),
       R"(road lane "ab:forward" is not fully drivable at profile key 0)"},
      {CHANGE(road.connectors = {{"c", "", "x"}}), "road lane connectors require unique non-empty ids and lane ids"},
      {CHANGE(road.metadata.restrictions.maximum_height_m = 0),
       "road restriction maximum_height_m must be finite and positive"},
      {CHANGE(road.markings[0].width_m = 0), "road marking 0 is invalid"},
      {CHANGE(road.markings[0].material = 4), "road marking 0 must use a marking material"},
      {CHANGE(road.markings[0].start_m = -1), "road marking 0 has an invalid distance range"},
      {CHANGE(road.markings[0].offsets = {{0, NAN}}), "road marking 0 offset key 0 is invalid"},
      {CHANGE(road.markings[0].offset_m = 5), "road marking 0 leaves an active profile"},
      {CHANGE(road.markings[0].dash = RoadDashPattern{3, -1}), "road marking 0 has an invalid dash pattern"},
      {CHANGE(road.metadata.lanes[0].start_m = 101), R"(road lane "ab:forward" lies beyond the spline)"},
      {CHANGE(road.metadata.lanes[0].offsets = {{11, 2}, {20, 3}}, road.metadata.lanes[0].end_m = 40),
       R"(road lane "ab:forward" leaves a drivable profile at 12.00 m)"},
      {CHANGE(road.metadata.lanes[0].start_m = 7, road.metadata.lanes[0].offset_m = 3),
       R"(road lane "ab:forward" leaves a drivable profile at 7.00 m)"},
      {CHANGE(add_key(road, 101)), "road profile key lies beyond the spline end"},
      {CHANGE(road.markings[0].end_m = 101), "road marking 0 lies beyond the spline end"},
      {CHANGE(road.markings[0].offsets = {{0, 0}, {10, 10}}, road.markings[0].end_m = 10),
       "road marking 0 leaves the profile at 6.00 m"},
      {CHANGE(road.metadata.speed_zones = {{101, 0, 5}}), "road speed zone 0 lies beyond the spline end"},
      {CHANGE(road.structures = {{{}, 0, 101}}), "road structure span lies beyond the spline end"},
  };
  for (const auto& [make, message] : faults) {
    // Made anew for each row, or the changes would add up. The expected prefix holds the id, so no
    // row here may change it.
    RoadDefinition road = northward();
    make(road);
    EXPECT_EQ(outcome_of(RoadNetwork::compile({road})), fmt::format(R"(invalid road "test:ab": {})", message));
  }
}

TEST(RoadCompile, NamesAConflictBetweenRoads) {
  // The changes go to the second road, which carries on from the first at node "b". The first row
  // only adds valid connectors and shows that the pair compiles. The 1.10 m is the sideways gap
  // between the lane ends: offset 2 on the first road less 0.9 on the second.
  const Fault faults[] = {
      {CHANGE(road.connectors = {{"c", "ab:forward", "bc:forward"}, {"d", "bc:reverse", "ab:reverse"}}), "ok"},
      {CHANGE(road.id = "test:ab"), R"(duplicate road id "test:ab")"},
      {CHANGE(road.metadata.lanes[0].id = "ab:reverse"), R"(duplicate lane id "ab:reverse")"},
      {CHANGE(road.connectors = {{"c", "x", "y"}}), R"(lane connector "c" references missing source "x")"},
      {CHANGE(road.connectors = {{"c", "ab:forward", "y"}}),
       R"(lane connector "c" references missing destination "y")"},
      {CHANGE(road.connectors = {{"c", "ab:forward", "bc:forward"}}, road.metadata.lanes[0].offset_m = 0.9f),
       R"(lane connector "c" spans 1.10 m instead of joining endpoints)"},
      {CHANGE(road.spline.knots[0].position.y = 0.2f), R"(route node "b" has road endpoints more than 0.1 m apart)"},
      {CHANGE(road.spline.knots[1].in_handle = {0, 5, 0}),
       R"(road "test:bc" has no horizontal endpoint tangent at node "c")"},
  };
  for (const auto& [make, message] : faults) {
    RoadDefinition onward = road_through("bc", {{0, 0, 100}, {0, 0, 200}});
    make(onward);
    EXPECT_EQ(outcome_of(RoadNetwork::compile({northward(), onward})), message);
  }
}

TEST(RoadCompile, PavesJunctionsAndTrimsTheRoadsThatMeetThere) {
  const RoadNetwork network = network_of(
      {road_through("bd", {{0, 0, 100}, {100, 0, 200}}), road_through("bc", {{0, 0, 100}, {0, 0, 120}}), northward()});
  const auto roads = network.roads();
  // Two strips of half width 5 m that part at 45 degrees overlap for (5 + 5 cos 45) / sin 45 = 5 +
  // 5 * sqrt(2) = 12.07 m; another 1.5 m is added to that.
  EXPECT_NEAR(roads[0].surface_start_m, 1.5 + 5 + 5 * std::sqrt(2), 1e-3) << "clear of the road at 45 degrees";
  // The same neighbour would ask for 13.57 m here too, but this road is only 20 m long and gives
  // up 8 of them.
  EXPECT_NEAR(roads[1].surface_start_m, 8, 1e-3) << "held to its share of a short road";
  EXPECT_NEAR(roads[2].surface_end_m, 93.5, 1e-3) << "head-on";
  EXPECT_EQ(roads[2].surface_start_m, 0) << "a dead end";

  ASSERT_EQ(network.junctions().size(), 1u);
  const CompiledJunction& junction = network.junctions()[0];
  // The ids come out sorted, whereas primary_road is an index into roads(), which keeps the order
  // given: 2 is "test:ab".
  EXPECT_THAT(junction.road_ids, testing::ElementsAre("test:ab", "test:bc", "test:bd"));
  EXPECT_EQ(junction.primary_road, 2u);
  EXPECT_THAT(junction.centre, is_near({0, 0, 100}));
  // The outline is the convex hull of the corners where the three cut surfaces end. Of the six
  // corners five remain, because (5, 108) of "test:bc" lies inside the line from (6.06, 113.13) to
  // (-5, 108).
  EXPECT_THAT(junction.pavement,
              testing::ElementsAre(is_near({-5, -0.1, 93.5}, 0.1f), is_near({5, -0.1, 93.5}, 0.1f),
                                   is_near({13.13, -0.1, 106.06}, 0.1f), is_near({6.06, -0.1, 113.13}, 0.1f),
                                   is_near({-5, -0.1, 108}, 0.1f)));
}

}  // namespace
