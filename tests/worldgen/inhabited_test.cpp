/*
 * Checks the generated world as a whole: where its settlements lie, how countries divide them and
 * how the transport network joins them. All but the last test read the one shared canonical world
 * and leave it unchanged. The last builds a smaller world stage by stage, society first, then
 * settlements, countries and transport, because each stage takes results of those before it.
 */
#include "worldgen/inhabited.hpp"

#include <future>
#include <map>
#include <set>

#include <gmock/gmock.h>

#include "kit/captured_log.hpp"
#include "planet/sampling.hpp"
#include "support/binary.hpp"
#include "support/crypto.hpp"
#include "support/disjoint_set.hpp"
#include "support/pool.hpp"
#include "worldgen/sphere.hpp"
#include "worldgen/transport/compile.hpp"

namespace engine::worldgen {
namespace {

using enum PlanetTransportMode;

// Both conditions are needed: the bed of a lake can lie high above zero, and land at exactly 0 m
// does not count.
bool is_on_land(const planet::GeodeticCoord& position) {
  const planet::PlanetFieldSample ground = planet::planet_sample_without_slope(position.direction());
  return ground.surface_kind == planet::SurfaceKind::Land && ground.surface_elevation_m > 0.0f;
}

TEST(InhabitedWorld, IsSharedByAllWhoAskForItsSeed) {
  // The other thread may ask while this one does, so both can meet at the first request. Equal
  // addresses prove that they got one object and not two equal ones.
  auto elsewhere = std::async(std::launch::async, [] { return &planet_inhabited(canonical_world_seed); });
  const PlanetInhabitedRegistry& world = canonical_planet_inhabited();
  EXPECT_EQ(elsewhere.get(), &world);
}

// Saves name these things by id. If this fails, the world has changed and existing saves no longer load; a change that
// is meant raises `world_generator_version` too.
TEST(InhabitedWorld, HasTheIdsThatSavesKnow) {
  const PlanetInhabitedRegistry& world = canonical_planet_inhabited();
  // The digest depends on order as well as on value: the same ids stored in another sequence give
  // another hash.
  binary::Writer ids;
  for (const auto& settlement : world.settlements.settlements()) ids.write(settlement.id, settlement.facility_ids);
  for (const auto& country : world.countries.countries) ids.write(country.id);
  for (const auto& node : world.transport.nodes) ids.write(node.id, node.link_ids);
  for (const auto& crossing : world.transport.crossings) ids.write(crossing.id);
  EXPECT_EQ(to_hex(crypto::sha256(ids.bytes())), "1e90650a5914e213cd612e79f9b21ca98fbc660042fd6ab74fb8b66f22aa5145");
}

TEST(InhabitedWorld, HasEveryKindOfSettlementAndFacilityOnLand) {
  const PlanetSettlementRegistry& registry = canonical_planet_inhabited().settlements;
  ASSERT_EQ(registry.settlements().size(), 4'096u);
  std::map<SettlementKind, int> settlements;
  std::set<FacilityKind> facilities;
  for (const PlanetSettlementRecord& settlement : registry.settlements()) {
    ++settlements[settlement.kind];
    ASSERT_TRUE(is_on_land(settlement.position)) << settlement.name;
    for (const PlanetFacilityId id : settlement.facility_ids) {
      const PlanetFacilityRecord& facility = *registry.facility(id);
      facilities.insert(facility.kind);
      // Compares addresses, so the lookup has to lead back to the very record in the registry's
      // list, not to a copy of it.
      ASSERT_EQ(registry.settlement(facility.settlement), &settlement);
      ASSERT_TRUE(is_on_land(facility.position));
      ASSERT_LT(distance_m(facility.position, settlement.position), 2'000.0);
    }
  }
  EXPECT_EQ(settlements.size(), 7u);
  // operator[] adds a missing kind with a count of 0, so the number of kinds has to be checked
  // before this read.
  EXPECT_GT(settlements[SettlementKind::Port], 200);
  EXPECT_EQ(facilities.size(), facility_kind_count);
}

TEST(InhabitedWorld, IsDividedAmongCountries) {
  const PlanetInhabitedRegistry& world = canonical_planet_inhabited();
  const PlanetCountryRegistry& registry = world.countries;
  ASSERT_EQ(registry.countries.size(), 48u);

  std::map<CountryId, std::uint64_t> populations;
  for (const PlanetSettlementRecord& settlement : world.settlements.settlements()) {
    populations[registry.country_of_settlement(settlement.id).value()] += settlement.population;
  }
  for (const PlanetCountryRecord& country : registry.countries) {
    // A country that holds no settlement reads as 0 here and must state a population of 0 itself.
    EXPECT_EQ(country.population, populations[country.id]);
    EXPECT_EQ(registry.country_holding(country.capital), &country);
    EXPECT_EQ(registry.field.owner_at(country.center), country.id);
  }
  ASSERT_GT(registry.neighbors.size(), 20u);
  for (const auto& [pair, shared_edges] : registry.neighbors) {
    EXPECT_NE(registry.country(pair[0])->color_rgb, registry.country(pair[1])->color_rgb);
  }
}

TEST(InhabitedWorld, IsOneNetworkMostlyOfRoads) {
  const PlanetInhabitedRegistry& world = canonical_planet_inhabited();
  const PlanetTransportRegistry& network = world.transport;
  // A binary search, so the nodes must be sorted by settlement id. It gives the first node whose
  // id is not less and does not test for a match; the comparisons of positions below would show a
  // wrong node.
  const auto node_of = [&](PlanetSettlementId id) {
    return std::ranges::lower_bound(network.nodes, id, {}, &PlanetTransportNode::settlement_id);
  };
  DisjointSet components(network.nodes.size());
  std::size_t component_count = network.nodes.size();
  std::map<PlanetTransportMode, std::size_t> modes;
  for (const PlanetTransportLink& link : network.links) {
    const auto a = node_of(link.settlement_a);
    const auto b = node_of(link.settlement_b);
    // The count starts at one component per node and drops by one for each link that joins two
    // separate parts. Four nodes need three such links to come down to 1, and a link that closes a
    // loop takes nothing off.
    component_count -= components.unite(a - network.nodes.begin(), b - network.nodes.begin());
    ++modes[link.mode];
    ASSERT_EQ(link.polyline.front(), a->position);
    ASSERT_EQ(link.polyline.back(), b->position);
    // Holds in both directions: a road must have sections, and a link of another mode must have
    // none.
    ASSERT_EQ(link.sections.empty(), link.mode != Road);
    ASSERT_TRUE(link.mode != Road || std::ranges::all_of(link.polyline, is_on_land));
    // Only the second end of a ferry is held to be a port; the first may be of another kind.
    ASSERT_TRUE(link.mode != Ferry || world.settlements.settlement(link.settlement_b)->kind == SettlementKind::Port);
  }
  EXPECT_EQ(component_count, 1u);
  EXPECT_EQ(modes.size(), 3u);
  // The product comes first because 3 / 4 alone is 0 in integers.
  EXPECT_GT(modes[Road], network.links.size() * 3 / 4);
}

// Every stage of another seed's world, on few enough settlements for one worker.
TEST(InhabitedWorld, IsTheSameForAnyNumberOfWorkers) {
  const auto generate = [] {
    constexpr std::uint64_t seed = 99;
    PlanetInhabitedRegistry world{.society = PlanetSocietyRegistry::generate(seed)};
    world.settlements = PlanetSettlementRegistry::generate_from_society(seed, 100, world.society);
    world.countries = PlanetCountryRegistry::generate(seed, world.settlements.settlements());
    world.transport = transport::compile_planet_transport(world.settlements, world.countries);
    return world;
  };
  // Has to exist before the worlds are generated, or the line about the selected links would be
  // missed.
  const kit::CapturedLog log;
  EXPECT_TRUE(pool::with_workers(1, generate) == pool::with_workers(8, generate));
  EXPECT_THAT(log.text(),
              testing::ContainsRegex(R"(world transport: selected [0-9]+ network links in [0-9]+\.[0-9]{3}s)"));
}

}  // namespace
}  // namespace engine::worldgen
