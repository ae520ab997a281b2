/*
 * Checks a contract against the rules of its family and the facilities of one world, and returns
 * the first disagreement as a field name with a message. `Contract::validate` gets the world for a
 * seed and passes it to `validate_contract`, which runs one check per topic and leaves at the
 * first failure. Values that follow from others, such as distance, reward and deadline, are
 * computed again from the contract and compared with what it stores. Nothing in the contract is
 * changed.
 */
#include "contracts/validation.hpp"

#include <algorithm>

#include "contracts/economics.hpp"
#include "contracts/rules.hpp"
#include "support/text.hpp"
#include "worldgen/inhabited.hpp"

namespace engine::contracts {
namespace {

using worldgen::PlanetSettlementRegistry;

constexpr std::size_t max_id_size = 256;
constexpr std::size_t max_text_size = 1'024;
constexpr std::string_view id_characters = "abcdefghijklmnopqrstuvwxyz0123456789-./:_";
constexpr float max_cargo_mass_kg = 100'000.0f;
// Ten years of 365 days: 10 * 365 * 86,400 s.
constexpr float ten_years_s = 315'360'000.0f;

// The tolerances are absolute, each in the unit of its field. Floats thin out as they grow: from
// 1,024 km on, neighbours lie about 0.00012 km apart, so two such distances agree only when they
// are equal.
constexpr float position_tolerance_m = 0.01f;
constexpr float distance_tolerance_km = 0.0001f;
constexpr float difficulty_tolerance = 0.000001f;
constexpr float time_tolerance_s = 0.001f;

/// False if either is not finite.
bool agree(float a, float b, float tolerance) { return std::abs(a - b) <= tolerance; }

// Size comes first, so the character scan runs over at most 256 bytes. One colon anywhere
// satisfies the namespace test.
ValidationResult<> validate_id(const Contract& contract) {
  const std::string& id = contract.id;
  QM_TRY(require(!id.empty() && id.size() <= max_id_size, "id", "must be non-empty and bounded"));
  QM_TRY(require(id.contains(':') && id.find_first_not_of(id_characters) == std::string::npos, "id",
                 "must be a namespaced lowercase ASCII identifier"));
  // Only a failure matters here; the decoded number is dropped.
  QM_TRY(contract.generator_sequence());
  return {};
}

// The limit counts bytes, not letters: 600 two-byte letters take 1,200 bytes and fail. Text that
// is nothing but white space counts as empty.
ValidationResult<> validate_text(std::string_view field, std::string_view value) {
  return require(value.size() <= max_text_size && !text::trim(value).empty() && !value.contains('\0'), field,
                 "must be non-empty, bounded UTF-8 without NUL characters");
}

// Each lookup guards the next: the settlement must exist, then the facility, and only then are the
// facility's owner, kind and position read through the pointer. The contract keeps its own copy of
// the position, which is why it is held against the facility's.
ValidationResult<> validate_location(std::string_view field, const ContractLocation& location,
                                     const PlanetSettlementRegistry& world) {
  QM_TRY(validate_text(field, location.name));
  // The converted value is not used; the conversion serves as the test of the coordinate.
  QM_TRY(require(location.position.to_geodetic().has_value(), field,
                 "position must be a finite planet-centred coordinate"));
  QM_TRY(require(world.settlement(location.settlement_id) != nullptr, field,
                 "settlement ID is not present in the planetary catalogue"));
  const worldgen::PlanetFacilityRecord* facility = world.facility(location.facility_id);
  QM_TRY(require(facility != nullptr, field, "facility ID is not present in the planetary catalogue"));
  QM_TRY(require(facility->settlement == location.settlement_id, field, "facility belongs to another settlement"));
  QM_TRY(require(facility->kind == rules_of(location.kind).facility, field,
                 "facility kind does not support this contract site"));
  // A facility whose position has no fixed form fails with the same message as one that lies more
  // than 1 cm away.
  const auto true_position = facility->position.to_fixed();
  return require(true_position && planet_distance_m(location.position, *true_position) <= position_tolerance_m, field,
                 "position does not match the authoritative facility");
}

ValidationResult<> validate_cargo(const Contract& contract) {
  // NaN fails the first comparison and infinity the second, so neither needs a test of its own.
  QM_TRY(require(contract.cargo_mass_kg > 0.0f && contract.cargo_mass_kg <= max_cargo_mass_kg, "cargo_mass_kg",
                 "must be positive, finite, and bounded"));
  // The family's table decides both questions: a substance must be listed there, and its entry
  // fixes the handling. An entry that lists the same substance again further down would never be
  // reached.
  const std::span cargoes = rules_of(contract.kind).cargoes;
  const auto cargo = std::ranges::find(cargoes, contract.cargo_substance, &Cargo::substance);
  QM_TRY(require(cargo != cargoes.end(), "cargo_substance", "does not match the contract family"));
  return require(contract.cargo_handling == cargo->handling, "cargo_handling", "does not match the cargo substance");
}

ValidationResult<> validate_route(const Contract& contract) {
  const FamilyRules& family = rules_of(contract.kind);
  QM_TRY(require(contract.pickup.kind == family.pickup && contract.destination.kind == family.destination,
                 "location.kind", "does not match the contract family"));
  // The stored distance may differ from the measured one by the tolerance. The class is then
  // tested with the stored value, so near the edge of a class that value decides.
  const float distance_km = planet_distance_km(contract.pickup.position, contract.destination.position);
  QM_TRY(require(agree(contract.distance_km, distance_km, distance_tolerance_km), "distance_km",
                 "does not match the stored endpoints"));
  return require(distances_km(contract.route_class).contains(contract.distance_km), "route_class",
                 "does not contain the exact route distance");
}

ValidationResult<> validate_terms(const Contract& contract) {
  const float difficulty = route_access_difficulty(contract.pickup, contract.destination);
  QM_TRY(require(agree(contract.access_difficulty, difficulty, difficulty_tolerance), "access_difficulty",
                 "does not match the endpoint access equation"));
  // The stored distance and difficulty go in, not the ones just measured. The result is compared
  // exactly, and a difference that the tolerances let pass could otherwise change the reward.
  const RewardBreakdown reward = reward_breakdown(contract.kind, contract.distance_km, contract.cargo_mass_kg,
                                                  contract.cargo_handling, contract.access_difficulty);
  QM_TRY(require(contract.reward_breakdown == reward && contract.reward_credits == reward.total_credits(),
                 "reward_credits", "does not match the public reward equation"));
  const float deadline_s = soft_deadline_s(contract.kind, contract.distance_km, contract.cargo_handling);
  return require(agree(contract.soft_deadline_s, deadline_s, time_tolerance_s), "soft_deadline_s",
                 "does not match the public deadline equation");
}

// A limit is checked before the timer it bounds: the lifetime before the age, the delay before the
// remainder. A bad limit is thus reported under its own name, and the age is measured only against
// a lifetime from the published range.
ValidationResult<> validate_timers(const Contract& contract) {
  const auto running = [](std::string_view field, float value_s, float limit_s) {
    return require(Interval{0.0f, limit_s}.contains(value_s), field, "must be finite, non-negative, and bounded");
  };
  const auto published = [](std::string_view field, float value_s, Interval range_s) {
    return require(range_s.contains(value_s), field, "is outside the published range");
  };
  QM_TRY(running("elapsed_active_s", contract.elapsed_active_s, ten_years_s));
  QM_TRY(published("offer_lifetime_s", contract.offer_lifetime_s, offer_lifetimes_s));
  QM_TRY(running("offer_age_s", contract.offer_age_s, contract.offer_lifetime_s));
  QM_TRY(published("respawn_delay_s", contract.respawn_delay_s, respawn_delays_s));
  return running("respawn_remaining_s", contract.respawn_remaining_s, contract.respawn_delay_s);
}

// Holds the timers and the payment against the lifecycle state. Run after `validate_timers`, it
// needs to say only what a state adds to the general bounds.
ValidationResult<> validate_status(const Contract& contract) {
  const auto stopped = [](std::string_view field, float value_s) {
    return require(value_s == 0.0f, field, "must be zero in the current lifecycle state");
  };
  const auto paid = [&](std::uint64_t credits, std::string_view message) {
    return require(contract.paid_credits == credits, "paid_credits", message);
  };
  // Together with the bound from `validate_timers`, this leaves a remainder above zero and no
  // greater than the respawn delay.
  const auto awaiting_refresh = [&](std::string_view message) {
    return require(contract.respawn_remaining_s > 0.0f, "respawn_remaining_s", message);
  };

  switch (contract.status) {
    case ContractStatus::Available:
      QM_TRY(stopped("elapsed_active_s", contract.elapsed_active_s));
      QM_TRY(paid(0, "available offers cannot already be paid"));
      return stopped("respawn_remaining_s", contract.respawn_remaining_s);
    // Both active states leave `elapsed_active_s` free, within the ten years allowed above.
    case ContractStatus::ToPickup:
    case ContractStatus::ToDestination:
      QM_TRY(paid(0, "active contracts cannot already be paid"));
      return stopped("respawn_remaining_s", contract.respawn_remaining_s);
    case ContractStatus::Completed:
      // The payment must equal the payout exactly; the elapsed time may be other than zero here,
      // unlike in an available or expired offer.
      QM_TRY(paid(contract.current_payout_credits(), "does not match the final public payout"));
      return awaiting_refresh("completed slot must await refresh");
    case ContractStatus::Expired:
      QM_TRY(stopped("elapsed_active_s", contract.elapsed_active_s));
      QM_TRY(paid(0, "expired offers cannot be paid"));
      // The age cannot exceed the lifetime by now, so this leaves just the last 0.001 s below it.
      QM_TRY(require(agree(contract.offer_age_s, contract.offer_lifetime_s, time_tolerance_s), "offer_age_s",
                     "expired offer must reach its lifetime"));
      return awaiting_refresh("expired slot must await refresh");
  }
  // Every case returns, so only a value outside the enumeration gets here.
  broken_invariant("a contract has one of five statuses");
}

}  // namespace

// The order decides which field is reported when several are wrong. It also lets later checks
// build on earlier ones: route and terms measure between two locations already matched to
// facilities, and the status relies on bounded timers.
ValidationResult<> validate_contract(const Contract& contract, const PlanetSettlementRegistry& world) {
  QM_TRY(validate_id(contract));
  QM_TRY(validate_text("title", contract.title));
  QM_TRY(validate_text("summary", contract.summary));
  QM_TRY(validate_text("cargo_name", contract.cargo_name));
  QM_TRY(validate_location("pickup", contract.pickup, world));
  QM_TRY(validate_location("destination", contract.destination, world));
  QM_TRY(validate_cargo(contract));
  QM_TRY(validate_route(contract));
  QM_TRY(validate_terms(contract));
  QM_TRY(validate_timers(contract));
  return validate_status(contract);
}

// The seed selects the facilities that count, so it has to be that of the world the contract
// belongs to.
ValidationResult<> Contract::validate(std::uint64_t seed) const {
  return validate_contract(*this, worldgen::planet_inhabited(seed).settlements);
}

}  // namespace engine::contracts
