/*
 * Checks how a settlement is compiled into a city: its orientation, gateways, parcels, objects,
 * lights and streets. Village is a small fixture whose links and record a test changes before it
 * calls compile(). Single steps, such as the choice of layout and the clustering of roads, are
 * tested on tables of their own. At the end the canonical settlements are compiled too, and
 * fault_of reports the first thing that does not fit together in each.
 */
#include <algorithm>

#include "kit/results.hpp"
#include "kit/vectors.hpp"
#include "roads/alignment.hpp"
#include "support/pool.hpp"
#include "worldgen/city/compile.hpp"
#include "worldgen/city/gateways.hpp"
#include "worldgen/city/street_roads.hpp"

namespace {

using namespace engine;
using namespace engine::worldgen;
using kit::outcome_of;
using kit::value_of;

/// A village of no country, with a harbour 200 m to its north.
struct Village {
  // The record must be declared before the registry, which is built with a copy of it. Later
  // changes to this member reach the compiler through its first argument only and leave the
  // registry's copy as it was.
  PlanetSettlementRecord record{
      .name = "Ost", .facility_ids = {{7}}, .id = {0x2A}, .position = {0.5, 0.5}, .population = 2'000};
  // Facility 8 belongs to settlement 0x2B, so this village may not claim it.
  PlanetSettlementRegistry settlements{
      {record}, {{{7}, record.id, {0.5 + 200 / planet::planet_radius_m, 0.5}, FacilityKind::Harbor}, {{8}, {0x2B}}}, 0};
  PlanetTransportRegistry transport;
  PlanetCountryRegistry countries;

  // The line ends at the village, and the ids count up from 1 in the order of the calls; the air
  // terminal's id below depends on that.
  void add_link(PlanetTransportMode mode, const planet::GeodeticCoord& other_end) {
    transport.links.push_back({.polyline = {other_end, record.position},
                               .id = {transport.links.size() + 1},
                               .settlement_b = record.id,
                               .mode = mode});
  }
  auto compile() const { return compile_planet_city(record, {settlements, transport, countries}); }
};

TEST(City, LiesAlongItsFirstRoadAndHasAGatewayForEachLink) {
  Village village;
  village.add_link(PlanetTransportMode::Ferry, {0.6, 0.5});
  village.add_link(PlanetTransportMode::Road, {0.5, 0.500001});
  village.add_link(PlanetTransportMode::Air, {0.4, 0.5});
  const CompiledPlanetCity city = value_of(village.compile());
  // The road leaves due east, a bearing of a quarter turn from north. The ferry link added before
  // it points north and has no say.
  EXPECT_NEAR(city.orientation_rad, pi<float> / 2, 1e-4);
  EXPECT_NEAR(city.radius_m, 222.06, 0.01);

  // The harbour 200 m north appears at (0, 200), so +x is east and +z is north. The ferry terminal
  // stands at the harbour and is named after the facility, the air terminal after its link, and
  // the road gateway after its cluster.
  const std::pair<std::string_view, glm::vec2> gateways[] = {{"ferry-terminal:facility:0000000000000007", {0, 200}},
                                                             {"gateway-cluster:00", {72.06, 0}},
                                                             {"air-terminal:0000000000000003", {0, -39.83}}};
  ASSERT_EQ(city.gateways.size(), std::size(gateways));
  for (std::size_t index = 0; index < std::size(gateways); ++index) {
    EXPECT_EQ(city.gateways[index].node_id, fmt::format("planet:city:000000000000002a:{}", gateways[index].first));
    EXPECT_LT(glm::distance(xz(city.gateways[index].position), gateways[index].second), 0.02);
  }

  EXPECT_EQ(city.parcels.back().kind, ParcelKind::Engineering);
  EXPECT_NEAR(city.parcels.back().position.x, -142.06, 0.01) << "on the side away from the road";
  EXPECT_EQ(city.objects.back().object_id, "core:warehouse");
  // The expected count is the number of roads rounded up to an even one: 5 roads give 6 lights, 4
  // give 4.
  EXPECT_EQ(city.lights.size(), (city.roads.size() + 1) / 2 * 2);

  const roads::RoadLane& lane = city.roads[0].metadata.lanes[0];
  // The colons of the city's id become hyphens here, since colons separate the parts of a lane id.
  EXPECT_THAT(lane.id, testing::MatchesRegex("lane:planet-city-000000000000002a-[a-z0-9-]+:forward"));
  EXPECT_EQ(lane.offset_m, -1.65f);
}

TEST(City, RefusesAFaultySettlement) {
  Village village;
  village.record.facility_ids = {{9}, {8}};
  // Facility 8 is faulty as well, but the facilities are checked in the order of the list and the
  // first fault is reported.
  EXPECT_EQ(outcome_of(village.compile()), "settlement references missing facility 0000000000000009");
  village.record.facility_ids = {{8}};
  EXPECT_EQ(outcome_of(village.compile()),
            "settlement references facility 0000000000000008 owned by another settlement");
  // The latitude exceeds a quarter turn, about 1.571. Facility 8 is still listed, so this also
  // shows that the coordinate is checked first.
  village.record.position.latitude_rad = 1.6;
  EXPECT_THAT(outcome_of(village.compile()), testing::StartsWith("invalid settlement coordinate: "));
}

TEST(City, TakesItsLayoutFromTradeThenLandThenSizeThenCountry) {
  using enum SettlementKind;
  using enum CityStreetLayout;
  // All the weight lies on the third layout, so a result of Mountain on flat ground shows that the
  // doctrine chose it.
  const RoadDoctrine winding{.culture_key = 1, .layout_weights = {0, 0, 1}};
  // The Port and Highland rows have a steep slope and a doctrine too, yet their kind decides. A
  // NaN slope fails the comparisons that would pick a layout for the land, and the choice falls to
  // size. The flat Town is the one row left to its country.
  const std::tuple<SettlementKind, float, const RoadDoctrine*, CityStreetLayout> cases[] = {
      {Port, 0.5f, &winding, Waterfront}, {Highland, 0.5f, &winding, Industrial}, {SmallTown, 0.38f, nullptr, Mountain},
      {City, 0.17f, &winding, Valley},    {SmallTown, NAN, &winding, MainStreet}, {Metropolis, 0, nullptr, Grid},
      {Town, 0, &winding, Mountain}};
  for (const auto& [kind, slope, doctrine, layout] : cases) {
    EXPECT_EQ(choose_street_layout({.kind = kind}, slope, doctrine), layout);
  }
}

TEST(City, GathersItsRoadsIntoAtMostFourClusters) {
  // Bearings average across the half turn: -170, 175 and 180 are 190, 175 and 180, with a mean of
  // 181.7 or -178. Five roads are one too many, so the closest pair, 0 and -60, 60 degrees apart,
  // is merged to -30. The results come in rising order.
  const std::pair<std::vector<float>, std::vector<float>> degrees[] = {
      {{0, 30}, {15}},
      {{40, 0}, {0, 40}},
      {{-170, 175, 180}, {-178}},
      {{0, 72, 144, -144, -60}, {-144, -30, 72, 144}},
  };
  for (const auto& [bearings, expected] : degrees) {
    // An air link is no road, so this bearing must leave no trace in the means.
    std::vector<TransportApproach> approaches{{.bearing_rad = 2, .mode = PlanetTransportMode::Air}};
    for (const float bearing : bearings) approaches.push_back({.bearing_rad = glm::radians(bearing)});
    std::vector<float> means;
    for (const auto& cluster : cluster_approaches(approaches))
      means.push_back(std::round(glm::degrees(cluster.bearing_rad)));
    EXPECT_EQ(means, expected);
  }
}

TEST(City, ACentreLineEndsOnItsStreetHoweverRoughTheGround) {
  const auto end_over_bumps_of = [](float height_m) {
    std::vector<glm::vec3> points;
    for (int point = 0; point <= 10; ++point) points.emplace_back(24 * point, point % 2 == 0 ? 0 : height_m, 0);
    return street_centre_line(points, {roads::engineered_knots(points, 0.12f)}).end_m.value();
  };
  // The raw points zigzag over ten spans of hypot(24, 10) = 26 m, 260 m in all, so an end 6 m
  // short of that would be at 254, past the 242.4 m used here. Bumps of 5 m give about 245.2 m,
  // and 239.2 needs no shortening.
  EXPECT_NEAR(end_over_bumps_of(10), 242.4 - 6, 0.1);
  EXPECT_NEAR(end_over_bumps_of(5), 10 * std::hypot(24, 5) - 6, 1e-3) << "an end that fits is left alone";
}

/// What is wrong with the settlement's city, if anything.
std::string fault_of(const PlanetSettlementRecord& settlement, const PlanetInhabitedRegistry& world) {
  const CompiledPlanetCity city = value_of(compile_planet_city(settlement, CityCompileInputs::of(world)));
  const roads::RoadNetwork streets = value_of(roads::RoadNetwork::compile(city.roads));

  for (const PlanetTransportGateway& gateway : city.gateways) {
    if (gateway.mode != PlanetTransportMode::Road) continue;
    const auto pavement = streets.road_surface_at(gateway.position.x, gateway.position.z);
    if (!pavement || !pavement->drivable) return fmt::format("no street reaches {}", gateway.node_id);
  }
  // Parcels and objects are paired by index. The last parcel, the engineering one, is left out,
  // and adding 1 on the left keeps the unsigned count from wrapping when there are no parcels.
  for (std::size_t index = 0; index + 1 < city.parcels.size(); ++index) {
    const glm::vec3& position = city.objects[index].local_position;
    if (streets.road_surface_at(position.x, position.z).value_or(roads::RoadSurfaceSample{}).drivable) {
      return fmt::format("{} lies on a street", city.parcels[index].id);
    }
    // The heights are compared exactly, so the compiler has to place objects with the same height
    // function and the same streets as used here.
    if (position.y != developed_height_at(city.frame, streets, xz(position))) {
      return fmt::format("{} is off the ground", city.parcels[index].id);
    }
  }
  const float lane_width_m = world.countries.country_holding(settlement.id)->road_doctrine.classes[1].lane_width_m;
  return city.roads.at(0).metadata.lanes[0].width_m == lane_width_m ? "" : "its country's standard is not applied";
}

TEST(City, EveryOneOfTheCanonicalWorldCompilesAndHangsTogether) {
  const PlanetInhabitedRegistry& world = canonical_planet_inhabited();
  const auto& settlements = world.settlements.settlements();
  auto faults = pool::map(settlements.size(), [&](std::size_t index) { return fault_of(settlements[index], world); });
  // The count has to be checked before the empty strings, which mean no fault, are erased.
  EXPECT_EQ(faults.size(), world_settlement_count);
  std::erase(faults, "");
  EXPECT_THAT(faults, testing::IsEmpty());
}

}  // namespace
