/*
 * Checks the stages of the transport network one by one: choosing links between towns, routing
 * journeys over them, cutting roads into national sections and finding where roads cross. Each
 * stage gets a few hand-placed points whose answer can be worked out on paper. The last test runs
 * the whole compile on worlds of no, one and two settlements.
 */
#include <gmock/gmock.h>

#include "worldgen/transport/compile.hpp"
#include "worldgen/transport/crossings.hpp"
#include "worldgen/transport/demand.hpp"
#include "worldgen/transport/geodesic.hpp"
#include "worldgen/transport/sections.hpp"
#include "worldgen/transport/selection.hpp"

namespace engine::worldgen::transport {
namespace {

using testing::ElementsAre;
using testing::Optional;
using testing::Pair;

/// Settlements of one size, with the list that the planning takes.
struct Towns {
  // The list points into this vector, so the records must not be added to or moved afterwards, and
  // a copy of the struct would still point to the records of the first.
  std::vector<PlanetSettlementRecord> records;
  std::vector<const PlanetSettlementRecord*> list;

  Towns(const Polyline& positions, std::uint32_t population) {
    for (const auto& position : positions) {
      records.push_back({.id = {records.size()}, .position = position, .population = population});
    }
    // Runs after all records are in place, since growing the vector would leave earlier pointers
    // dangling.
    for (const PlanetSettlementRecord& record : records) list.push_back(&record);
  }

  std::vector<std::pair<std::size_t, std::size_t>> network() const {
    std::vector<std::pair<std::size_t, std::size_t>> ends;
    for (const Candidate& link : select_network(list, sparse_candidates(list))) ends.push_back(link.ends());
    return ends;
  }
};

// Towns 0 to 7 and 8 to 15 form two rows on one parallel, and the sparse candidates do not leave a
// row. The network needs 7 links in each row and one between them. That one must join 7 and 8, the
// nearest pair, so every link runs from a town to the next.
TEST(NetworkSelection, JoinsDistantClustersWhereTheyAreNearest) {
  Polyline positions;
  for (const double first_rad : {0.0, 2.0}) {
    for (int town = 0; town < 8; ++town) positions.push_back({0.1, first_rad + 0.01 * town});
  }
  const Towns towns(positions, 10);
  for (const Candidate& candidate : sparse_candidates(towns.list)) ASSERT_EQ(candidate.a / 8, candidate.b / 8);

  ASSERT_EQ(towns.network().size(), 15u);
  for (const auto& [a, b] : towns.network()) EXPECT_EQ(b, a + 1);
}

TEST(NetworkSelection, BuildsShortcutsOnlyWhereTheyAreBusy) {
  // The sides are about 0.0117, 0.0122 and 0.013 rad. The longest, between 0 and 2, is built only
  // for large towns; small ones go round by 1.
  const Polyline triangle{{0.0, 0.0}, {0.01, 0.006}, {0.0, 0.013}};
  EXPECT_THAT(Towns(triangle, 1'000).network(), ElementsAre(Pair(0, 1), Pair(1, 2)));
  EXPECT_THAT(Towns(triangle, 100'000).network(), ElementsAre(Pair(0, 1), Pair(0, 2), Pair(1, 2)));
}

// Going from 0 to 2 takes 9 s directly but 4 + 4 = 8 s by way of 1. Links 2 and 3 are equal and
// the earlier is used. Link 2 carries 10 + 20 = 30. Node 3 has no link, so its journey has no
// route and its 40 is added nowhere.
TEST(DemandRouting, TakesTheFastestWayAndSumsTheLoads) {
  const std::vector<Candidate> links{{.a = 0, .b = 2, .time_s = 9.0},
                                     {.a = 0, .b = 1, .time_s = 4.0},
                                     {.a = 1, .b = 2, .time_s = 4.0},
                                     {.a = 1, .b = 2, .time_s = 4.0}};
  const std::vector<Candidate> journeys{{0, 2, 10.0}, {1, 2, 20.0}, {0, 3, 40.0}};
  const std::vector<Route> routes = route_candidate_demands(4, links, journeys);
  EXPECT_THAT(routes, ElementsAre(Optional(ElementsAre(1, 2)), Optional(ElementsAre(2)), std::nullopt));
  EXPECT_THAT(aggregate_routed_demand(4, journeys, routes), ElementsAre(0.0, 10.0, 30.0, 0.0));
}

// From 2 the way leads to 0, over the link of zero seconds to 1, and on to 3. The first link is
// used against its direction.
TEST(DemandRouting, GetsThroughALinkThatTakesNoTime) {
  const std::vector<Candidate> links{
      {.a = 0, .b = 2, .time_s = 5.0}, {.a = 0, .b = 1, .time_s = 0.0}, {.a = 1, .b = 3, .time_s = 5.0}};
  const std::vector<Candidate> journeys{{2, 3}};
  EXPECT_THAT(route_candidate_demands(4, links, journeys), ElementsAre(Optional(ElementsAre(0, 1, 2))));
}

TEST(NationalSections, MeetAtBordersOnTheMoreCautiousTerms) {
  PlanetCountryRegistry registry{.countries = {{.id = {1}}, {.id = {2}}}};
  registry.countries[0].road_doctrine.classes[2] = {.design_speed_m_s = 20.0f, .lane_width_m = 3.0f};
  registry.countries[1].road_doctrine.classes[2] = {.design_speed_m_s = 25.0f, .lane_width_m = 3.5f};
  registry.countries[1].road_doctrine.traffic_flag = true;

  Polyline road;
  // Owner 0 stands for ground that no country holds. Such points go with the country beside them,
  // so points 0 to 2 belong to country 1, and the borders fall at points 3 and 5.
  for (const std::uint64_t owner : {0, 1, 0, 2, 2, 1}) {
    road.push_back({0.0, 0.1 * static_cast<double>(road.size())});
    if (owner != 0) registry.field.owners[*registry.field.index_under(road.back())] = CountryId{owner};
  }
  const auto sections = national_sections(road, 2, registry);
  std::vector<std::pair<int, int>> extents;
  for (const auto& section : sections) extents.emplace_back(section.start_index, section.end_index);
  // Sections share their border point, and the last consists of that point alone.
  ASSERT_THAT(extents, ElementsAre(Pair(0, 3), Pair(3, 5), Pair(5, 5)));
  EXPECT_EQ(sections[0].treaty_id, std::nullopt);
  EXPECT_EQ(sections[1].treaty_id.value(), sections[2].treaty_id);
  // Across a border the lower speed and the wider lane apply: 20 of 20 and 25, and 3.5 of 3.0 and
  // 3.5.
  EXPECT_EQ(sections[1].standard, (RoadClassStandard{.design_speed_m_s = 20.0f, .lane_width_m = 3.5f}));
  EXPECT_TRUE(sections[1].traffic_flag_changes);
  EXPECT_TRUE(national_sections(std::span(road).first(1), 2, registry).empty());
}

TEST(Crossings, AreFoundOnceForRoadsWithoutACommonEnd) {
  const auto road = [](std::uint64_t id, Polyline polyline) {
    // Ends are numbered 2 and 3 for road 1, and 4 and 5 for road 2, so the roads have no
    // settlement in common.
    return PlanetTransportLink{
        .polyline = std::move(polyline), .id = {id}, .settlement_a = {2 * id}, .settlement_b = {2 * id + 1}};
  };
  // The second road crosses the equator at longitude 0.0101 and again on its way back at 0.01025.
  // Only the first of the two is reported.
  std::vector links{road(1, sample_geodesic_corridor({0.0, -0.02}, {0.0, 0.02})),
                    road(2, {{-0.001, 0.0101}, {0.001, 0.0101}, {-0.001, 0.0104}})};
  const auto crossings = explicit_crossings(7, links);
  ASSERT_EQ(crossings.size(), 1u);
  EXPECT_EQ(crossings[0].link_b.value, 2u);
  EXPECT_NEAR(crossings[0].position.longitude_rad, 0.0101, 1e-9);

  links[1].mode = PlanetTransportMode::Ferry;
  EXPECT_TRUE(explicit_crossings(7, links).empty());
  // Made a road again, so that the shared settlement alone explains the empty result below.
  links[1].mode = PlanetTransportMode::Road;
  links[1].settlement_a = links[0].settlement_b;
  EXPECT_TRUE(explicit_crossings(7, links).empty());
}

TEST(Transport, ServesTheSmallestWorlds) {
  const auto compile = [](const Polyline& positions, bool with_harbors) {
    std::vector<PlanetSettlementRecord> records = Towns(positions, 10).records;
    std::vector<PlanetFacilityRecord> harbors;
    for (PlanetSettlementRecord& record : records) {
      // The harbors are listed in either case; only the ids in a settlement's own record decide
      // whether it has one.
      harbors.push_back({.id = {record.id.value}, .settlement = record.id, .kind = FacilityKind::Harbor});
      if (with_harbors) record.facility_ids.push_back(harbors.back().id);
    }
    return compile_planet_transport({records, harbors, 7}, {});
  };
  const auto mode_over = [&](double length_m, bool with_harbors) {
    return compile({{}, {0.0, length_m / planet::planet_radius_m}}, with_harbors).links.at(0).mode;
  };
  EXPECT_TRUE(compile({}, false).nodes.empty());
  EXPECT_EQ(compile({{0.3, 0.3}}, false).nodes.size(), 1u);
  // Two metres decide here: with harbors, a link just under 900 km is a ferry and one just over it
  // goes by air.
  EXPECT_EQ(mode_over(899'999.0, true), PlanetTransportMode::Ferry);
  EXPECT_EQ(mode_over(900'001.0, true), PlanetTransportMode::Air);
  EXPECT_EQ(mode_over(600'001.0, false), PlanetTransportMode::Air);
}

}  // namespace
}  // namespace engine::worldgen::transport
