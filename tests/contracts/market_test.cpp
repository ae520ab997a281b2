/*
 * Checks the contract generator and the validator against each other. Most tests draw from one
 * large generated world that is shared by the whole run; the route tests build tiny worlds from a
 * list of depot distances, where the right answer can be worked out by hand. A contract is fixed
 * by its world and its sequence number, so tests name a sequence and expect a certain kind, route
 * or text. Failures are compared as text through `outcome_of`, which gives "ok" for success.
 */
#include <gmock/gmock.h>

#include "contracts/generation.hpp"
#include "contracts/validation.hpp"
#include "kit/results.hpp"
#include "support/json.hpp"
#include "support/pool.hpp"
#include "worldgen/inhabited.hpp"

namespace engine::contracts {
namespace {

using kit::outcome_of;
using worldgen::canonical_world_seed;
using worldgen::PlanetSettlementRegistry;

/// The canonical settlements, without the wait for the roads between them.
const PlanetSettlementRegistry& world() {
  // The static local is built on the first call and shared afterwards. Its initialisation is
  // thread-safe, so the first call may come from a worker.
  static const auto settlements =
      PlanetSettlementRegistry::generate_from_society(canonical_world_seed, worldgen::world_settlement_count,
                                                      worldgen::PlanetSocietyRegistry::generate(canonical_world_seed));
  return settlements;
}

/// One settlement with a depot at each of these distances along the equator.
PlanetSettlementRegistry world_of_depots(const std::vector<double>& distances_km) {
  std::vector<worldgen::PlanetFacilityRecord> depots;
  for (const double distance_km : distances_km) {
    // The ID is the number of depots so far, so IDs run from 0 in list order. Distance becomes an
    // angle in radians by dividing by the Earth's radius in km: 100 km gives about 0.0157.
    depots.push_back({{depots.size()}, {1}, {0.0, distance_km / 6'371.0}, worldgen::FacilityKind::Depot});
  }
  // The settlement's ID must match the {1} given to each depot above, since that is how a facility
  // names its settlement.
  return {{{.name = "Alden 2", .id = {1}}}, depots, 5};
}

// Sequences count from 1, and a start of zero is refused even for an empty batch. The last
// sequence of a batch must still fit in 64 bits: two from UINT64_MAX would run past the end, while
// none from there is fine.
TEST(Generation, RefusesRequestsOutOfBounds) {
  EXPECT_EQ(outcome_of(generate_contracts(1, 0, 0)), "SequenceStartsAtZero");
  EXPECT_EQ(outcome_of(generate_contracts(1, 1, 11)), "BatchTooLarge { count: 11, maximum: 10 }");
  EXPECT_EQ(outcome_of(generate_contracts(1, UINT64_MAX, 2)), "SequenceOverflow");
  EXPECT_EQ(outcome_of(generate_contracts(1, UINT64_MAX, 0)), "ok");
}

TEST(Generation, MakesOnlyContractsThatValidate) {
  const auto distances_km = pool::map(8'000, [](std::size_t index) {
    // Index 0 has no valid sequence of its own, so it tries the largest one instead.
    const std::uint64_t sequence = index == 0 ? UINT64_MAX : index;
    const Contract contract = generate_contract(world(), sequence);
    EXPECT_EQ(outcome_of(validate_contract(contract, world())), "ok") << contract.id;
    // Zero is not among the sequences tried, so an ID that cannot be decoded fails here too.
    EXPECT_EQ(contract.generator_sequence().value_or(0), sequence);
    EXPECT_NE(contract.pickup.facility_id, contract.destination.facility_id);
    return contract.distance_km;
  });
  // A search that stops early can end further away than any expedition is sought.
  EXPECT_GT(std::ranges::max(distances_km), 6'284.0f);
}

TEST(Generation, AimsAtARouteClassAndSettlesForWhatThereIs) {
  // Sequence 6 is freight that aims at a long haul.
  EXPECT_EQ(generate_contract(world_of_depots({0.0, 5.0, 45.0, 50.0}), 6).route_class, RouteClass::LongHaul);
  // The only pair is 20 km apart, too short for a long haul, so the same sequence falls back to a
  // regional route instead of failing.
  EXPECT_EQ(generate_contract(world_of_depots({0.0, 20.0}), 6).route_class, RouteClass::Regional);
  // With a single pair to choose from, whatever class these sequences aim at, the distance must
  // come out as 100 km.
  for (std::uint64_t sequence = 1; sequence < 200; sequence += 10) {
    EXPECT_FLOAT_EQ(generate_contract(world_of_depots({0.0, 100.0}), sequence).distance_km, 100.0f);
  }

  // One depot has to serve as both ends, which gives a distance of zero and an outpost as the
  // destination's name.
  const Contract alone = generate_contract(world_of_depots({0.0}), 1);
  EXPECT_EQ(alone.distance_km, 0.0f);
  // The middle part comes from the pickup's name with the digit dropped and no doubled hyphen. The
  // last part encodes the sequence in letters, where 1 shows as a final b after a run of a.
  EXPECT_EQ(alone.id, "freight:alden-depot:aaaaaaaaaaaaab");
  EXPECT_EQ(alone.title, "FREIGHT: Alden 2 Depot → Alden 2 Outpost");
  EXPECT_THAT(alone.summary,
              testing::MatchesRegex(R"(Move [0-8]\.[0-9] t of [a-z ]+ from Alden 2 Depot to Alden 2 Outpost\.)"));
  // Sequence 2 finds no contract in so small a world, and the generator throws instead of
  // returning a broken one.
  EXPECT_THROW(generate_contract(world_of_depots({0.0}), 2), BrokenInvariant);
  // A letter outside ASCII is dropped, not transliterated, and a space becomes a hyphen.
  EXPECT_EQ(location_slug("Port-Ölby Fuel Terminal"), "port-lby-fuel-terminal");
}

// The substrings pin the written form, which a round trip alone would not: the kind is in snake
// case and the facility ID is a bare number.
TEST(Contract, SurvivesJson) {
  const Contract contract = generate_contract(world(), 4);
  const std::string text = json::write(contract);
  EXPECT_THAT(text, testing::HasSubstr(R"("kind":"marine_supply")"));
  EXPECT_THAT(text,
              testing::HasSubstr(fmt::format(R"("pickup":{{"facility_id":{},)", contract.pickup.facility_id.value)));
  EXPECT_EQ(kit::value_of(json::read<Contract>(text)), contract);
}

TEST(Validation, NamesWhatWasTamperedWith) {
  using enum ContractStatus;
  using Offer = Contract&;
  // Each change is paired with the start of the complaint it must cause. Where a change breaks
  // several rules, the expected text also pins which is reported first. Some entries mend one
  // field to reach the next check: a completed contract with its credits paid then fails on its
  // respawn time. Moving one credit between two parts of the breakdown keeps the sum and must
  // still be refused. The lambdas capture nothing, so they convert to plain function pointers.
  const std::pair<void (*)(Offer), std::string> changes[] = {
      {[](Offer c) { c.id.insert(0, 256, 'a'); }, "id: must be non-empty and bounded"},
      {[](Offer c) { c.id[0] = 'M'; }, "id: must be a namespaced"},
      {[](Offer c) { c.id.pop_back(); }, "id: has an invalid generator"},
      {[](Offer c) { c.title = " \u2003"; }, "title: must be non-empty"},
      {[](Offer c) { c.destination.name += '\0'; }, "destination: must be non-empty"},
      {[](Offer c) { c.pickup.position = {}; }, "pickup: position must be a finite"},
      {[](Offer c) { ++c.pickup.settlement_id.value; }, "pickup: settlement ID is not present"},
      {[](Offer c) { ++c.pickup.facility_id.value; }, "pickup: facility ID is not present"},
      {[](Offer c) { c.pickup.settlement_id = world().settlements()[0].id; }, "pickup: facility belongs to another"},
      {[](Offer c) { c.pickup.kind = ContractSiteKind::Harbor; }, "pickup: facility kind does not support"},
      {[](Offer c) { c.pickup.position.y_m += 1.0; }, "pickup: position does not match"},
      {[](Offer c) { c.cargo_mass_kg = NAN; }, "cargo_mass_kg"},
      {[](Offer c) { c.cargo_substance = matter::Substance::Diesel; }, "cargo_substance"},
      {[](Offer c) { c.cargo_handling = matter::CargoHandling::LooseBulk; }, "cargo_handling"},
      {[](Offer c) { c.destination.kind = ContractSiteKind::Depot; }, "location.kind"},
      {[](Offer c) { c.distance_km += 0.01f; }, "distance_km"},
      {[](Offer c) { c.route_class = RouteClass::Regional; }, "route_class"},
      {[](Offer c) { c.access_difficulty += 0.0001f; }, "access_difficulty"},
      {[](Offer c) { ++c.reward_credits; }, "reward_credits"},
      {[](Offer c) { ++c.reward_breakdown.access_credits, --c.reward_breakdown.payload_credits; }, "reward_credits"},
      {[](Offer c) { c.soft_deadline_s += 1.0f; }, "soft_deadline_s"},
      {[](Offer c) { c.offer_lifetime_s = 0.0f; }, "offer_lifetime_s"},
      {[](Offer c) { c.offer_age_s = c.offer_lifetime_s + 1.0f; }, "offer_age_s"},
      {[](Offer c) { c.respawn_delay_s = 481.0f; }, "respawn_delay_s"},
      {[](Offer c) { c.elapsed_active_s = 1.0f; }, "elapsed_active_s: must be zero"},
      {[](Offer c) { c.status = ToPickup, c.paid_credits = 1; }, "paid_credits: active"},
      {[](Offer c) { c.status = Completed; }, "paid_credits: does not match"},
      {[](Offer c) { c.status = Completed, c.paid_credits = c.reward_credits; }, "respawn_remaining_s: completed"},
      {[](Offer c) { c.status = Expired; }, "offer_age_s: expired"},
      {[](Offer c) { c.status = Expired, c.offer_age_s = c.offer_lifetime_s; }, "respawn_remaining_s: expired"},
  };
  for (const auto& [change, complaint] : changes) {
    // A fresh contract for each entry keeps the changes from adding up.
    Contract contract = generate_contract(world(), 2);
    change(contract);
    EXPECT_THAT(outcome_of(validate_contract(contract, world())), testing::StartsWith("invalid contract " + complaint));
  }
}

TEST(Validation, AcceptsEachStageOfAContractsLife) {
  Contract late = generate_contract(world(), 3);
  // Copied before the other one is put under way, so this contract keeps its zero active time.
  Contract unclaimed = late;
  // The deadline is soft: running half as long again past the start of lateness leaves the
  // contract valid.
  late.elapsed_active_s = 1.5f * late.soft_deadline_s;
  late.status = ContractStatus::ToDestination;
  EXPECT_EQ(outcome_of(validate_contract(late, world())), "ok");

  late.status = ContractStatus::Completed;
  // Asked for after the active time is set, so that the credits paid match the contract as it
  // stands, late arrival included.
  late.paid_credits = late.current_payout_credits();
  unclaimed.status = ContractStatus::Expired;
  unclaimed.offer_age_s = unclaimed.offer_lifetime_s;
  // Both ways of ending need a respawn countdown, here the full delay.
  for (Contract ended : {late, unclaimed}) {
    ended.respawn_remaining_s = ended.respawn_delay_s;
    EXPECT_EQ(outcome_of(validate_contract(ended, world())), "ok");
  }
}

}  // namespace
}  // namespace engine::contracts
