/*
 * Builds contracts from a world and a sequence number. The number fixes the kind and the distance
 * aimed at, and together with the world's seed it starts one random stream that the route, the
 * cargo and the terms draw from in that order. Each stage reads what the earlier ones wrote into
 * the contract, and the texts come last because they need the names and the mass. Adding, removing
 * or reordering a draw changes the values of all later ones, and so the contracts that a seed
 * gives.
 */
#include "contracts/generation.hpp"

#include <algorithm>
#include <bit>
#include <ranges>

#include "contracts/economics.hpp"
#include "contracts/rules.hpp"
#include "contracts/sequence.hpp"
#include "support/text.hpp"
#include "worldgen/hashing.hpp"
#include "worldgen/inhabited.hpp"

namespace engine::contracts {
namespace {

using enum RouteClass;
using worldgen::PlanetFacilityRecord;
using worldgen::PlanetSettlementRegistry;

constexpr std::uint64_t contract_salt = 0x434F4E5452414354;  // "CONTRACT"
constexpr std::uint64_t max_candidates = 128;
// Stands in for the open end of the expedition range, so that a longer route counts as a miss.
constexpr float longest_sought_km = 6'283.1855f;

/// The class of route that each contract aims at, in turn. It gets what the world has to offer.
constexpr std::array target_classes{Local,    Local, Regional, Local,    Regional,
                                    LongHaul, Local, Regional, LongHaul, Expedition};

planet::PlanetFixedPosition position_of(const PlanetFacilityRecord& facility) {
  return must(facility.position.to_fixed(), "generated facility coordinate");
}

/// The facilities that can serve as one kind of site.
class Sites {
 public:
  // An empty list must stop here, because `pick` takes a remainder by its size. The object holds a
  // reference and a view, so it must not outlive the registry.
  Sites(const PlanetSettlementRegistry& world, ContractSiteKind kind)
      : world_(world), kind_(kind), places_(world.facilities_of_kind(rules_of(kind).facility)) {
    ensure_present(!places_.empty());
  }

  std::size_t size() const { return places_.size(); }

  /// Numbers beyond the last wrap around.
  const PlanetFacilityRecord* pick(std::uint64_t number) const {
    // `places_` holds indices into the registry's full list of facilities, not the facilities
    // themselves.
    return &world_.facilities()[places_[number % size()]];
  }

  // The label comes from the contract's kind of site, not from the facility, so one depot facility
  // can be named as a depot in one contract and as an outpost in another.
  ContractLocation location_of(const PlanetFacilityRecord& facility) const {
    const worldgen::PlanetSettlementRecord* owner = world_.settlement(facility.settlement);
    ensure_present(owner != nullptr);
    return {facility.id, owner->id, fmt::format("{} {}", owner->name, rules_of(kind_).label), position_of(facility),
            kind_};
  }

 private:
  void ensure_present(bool present) const {
    if (present) return;
    broken_invariant("planetary settlement catalogue lacks a required {} contract facility",
                     rules_of(kind_).diagnostic_name);
  }

  const PlanetSettlementRegistry& world_;
  ContractSiteKind kind_;
  std::span<const std::size_t> places_;
};

struct Route {
  const PlanetFacilityRecord* pickup;
  const PlanetFacilityRecord* destination;

  // Possible because the two ends may draw on the same kind of facility, as in harbor to harbor.
  bool goes_nowhere() const { return pickup->id == destination->id; }
};

/// Draws a pickup, then destinations until one lies at the distance aimed at, and keeps the nearest miss. Every later
/// draw of the contract depends on how many were taken here.
Route search_route(const Sites& pickups, const Sites& destinations, std::uint64_t sequence, SplitMix64& random) {
  // A braced list is evaluated from left to right, so the pickup takes the first random number and
  // the destination the second.
  Route best{pickups.pick(2 * sequence ^ random.next()), destinations.pick((2 * sequence + 1) ^ random.next())};

  // The kinds repeat after five contracts and the targets after ten, so each kind meets the same
  // two targets: freight aims at local in contract 1 and at long haul in contract 6.
  const Interval target_km = distances_km(target_classes[(sequence - 1) % target_classes.size()]);
  const planet::PlanetFixedPosition start = position_of(*best.pickup);
  const auto miss_km = [&](const Route& route) {
    const float distance_km = planet_distance_km(start, position_of(*route.destination));
    // Zero inside the range, else the distance to its nearer end: for 12 to 30 km, a route of 10
    // km misses by 2 and one of 35 km by 5.
    return std::max({target_km.min - distance_km, distance_km - std::min(target_km.max, longest_sought_km), 0.0f});
  };

  float best_miss_km = miss_km(best);
  // The pickup stays fixed while destinations vary. At least one candidate is drawn, even if the
  // first pair already fits.
  for (std::uint64_t attempt = 0; attempt < max_candidates; ++attempt) {
    const Route candidate{best.pickup, destinations.pick((97 * sequence + attempt) ^ random.next())};
    const float candidate_miss_km = miss_km(candidate);
    // A route between two facilities replaces one that goes nowhere, however far off the target it
    // is. After that only a strictly smaller miss wins, so the earlier of two equals stays.
    if (!candidate.goes_nowhere() && (best.goes_nowhere() || candidate_miss_km < best_miss_km)) {
      best = candidate;
      best_miss_km = candidate_miss_km;
    }
    if (candidate_miss_km <= epsilon<float>) break;
  }
  return best;
}

// Goes through all pairs from a start set by the sequence number, and finds none only if both ends
// have the same single facility to offer. It takes no random numbers, so using it leaves the later
// draws as they were.
std::optional<Route> any_route(const Sites& pickups, const Sites& destinations, std::uint64_t sequence) {
  const std::size_t first_pickup = sequence % pickups.size();
  const std::size_t first_destination = std::rotl(sequence, 23) % destinations.size();
  for (std::size_t from = 0; from < pickups.size(); ++from) {
    for (std::size_t to = 0; to < destinations.size(); ++to) {
      const Route route{pickups.pick(first_pickup + from), destinations.pick(first_destination + to)};
      if (!route.goes_nowhere()) return route;
    }
  }
  return std::nullopt;
}

// Neighbouring ranges share their bounds and the shorter class is tried first, so exactly 12 km is
// local.
RouteClass class_of(float distance_km) {
  for (const RouteClass route_class : {Local, Regional, LongHaul}) {
    if (distance_km <= distances_km(route_class).max) return route_class;
  }
  return Expedition;
}

void choose_route(Contract& contract, const PlanetSettlementRegistry& world, std::uint64_t sequence,
                  SplitMix64& random) {
  const Sites pickups(world, rules_of(contract.kind).pickup);
  const Sites destinations(world, rules_of(contract.kind).destination);
  Route route = search_route(pickups, destinations, sequence, random);
  // If no pair of different facilities exists, the route from the search is kept.
  if (route.goes_nowhere()) route = any_route(pickups, destinations, sequence).value_or(route);

  contract.pickup = pickups.location_of(*route.pickup);
  contract.destination = destinations.location_of(*route.destination);
  contract.distance_km = planet_distance_km(contract.pickup.position, contract.destination.position);
  // The class follows from the distance found, which may lie outside the range that was aimed at.
  contract.route_class = class_of(contract.distance_km);
}

void choose_cargo(Contract& contract, SplitMix64& random) {
  const FamilyRules& family = rules_of(contract.kind);
  contract.cargo_mass_kg = family.mass_kg.at(worldgen::hash_unit(random.next()));
  // A family with a single cargo takes no random number here, so its offer lifetime uses the draw
  // right after the mass.
  const Cargo& cargo = family.cargoes[family.cargoes.size() > 1 ? random.next() % family.cargoes.size() : 0];
  contract.cargo_name = cargo.name;
  contract.cargo_substance = cargo.substance;
  contract.cargo_handling = cargo.handling;
}

// Needs the route and the cargo to be set. Difficulty comes before the reward, which charges for
// it, and the lifetime is drawn before the respawn delay.
void set_terms(Contract& contract, SplitMix64& random) {
  contract.access_difficulty = route_access_difficulty(contract.pickup, contract.destination);
  contract.reward_breakdown = reward_breakdown(contract.kind, contract.distance_km, contract.cargo_mass_kg,
                                               contract.cargo_handling, contract.access_difficulty);
  contract.reward_credits = contract.reward_breakdown.total_credits();
  contract.soft_deadline_s = soft_deadline_s(contract.kind, contract.distance_km, contract.cargo_handling);
  contract.offer_lifetime_s = offer_lifetimes_s.at(worldgen::hash_unit(random.next()));
  contract.respawn_delay_s = respawn_delays_s.at(worldgen::hash_unit(random.next()));
}

void write_texts(Contract& contract, std::uint64_t sequence) {
  const FamilyRules& family = rules_of(contract.kind);
  const std::string& from = contract.pickup.name;
  const std::string& to = contract.destination.name;
  // The token must stay last, since decoding reads what follows the last colon. Contract 1 from
  // "Alden 2 Depot" becomes "freight:alden-depot:aaaaaaaaaaaaab".
  contract.id = fmt::format("{}:{}:{}", family.id_prefix, location_slug(from), sequence_token(sequence));
  contract.title = fmt::format("{}: {} → {}", family.title_label, from, to);
  contract.summary = fmt::format("Move {:.1f} t of {} from {} to {}.", contract.cargo_mass_kg / 1'000.0f,
                                 contract.cargo_name, from, to);
}

}  // namespace

std::string location_slug(std::string_view name) {
  const auto is_letter = [](char character) { return character >= 'a' && character <= 'z'; };
  const auto is_separator = [&](char character) {
    return !is_letter(character) && (character < '0' || character > '9');
  };
  std::string words = text::ascii_lowercase(name);
  std::ranges::replace_if(words, is_separator, '-');

  std::string slug;
  for (const auto word : words | std::views::split('-')) {
    // Drops numbers and also the empty words between adjacent separators. A word that mixes
    // letters and digits stays whole.
    if (std::ranges::none_of(word, is_letter)) continue;
    if (!slug.empty()) slug += '-';
    slug.append(word.begin(), word.end());
  }
  return slug;
}

Contract generate_contract(const PlanetSettlementRegistry& world, std::uint64_t sequence) {
  constexpr auto kinds = schema::values_of<ContractKind>;
  // The product may wrap around, which is well defined for unsigned numbers.
  SplitMix64 random{world.seed() ^ (sequence * contract_salt)};
  // Sequence numbers count from 1, so 1 gives the first kind, 5 the last and 6 the first again.
  Contract contract{.kind = kinds[(sequence - 1) % kinds.size()]};
  choose_route(contract, world, sequence, random);
  choose_cargo(contract, random);
  set_terms(contract, random);
  write_texts(contract, sequence);
  return contract;
}

Result<std::vector<Contract>, ContractGenerationError> generate_contracts(std::uint64_t seed,
                                                                          std::uint64_t first_sequence,
                                                                          std::size_t count) {
  using Error = ContractGenerationError;
  if (first_sequence == 0) return std::unexpected(Error{Error::Kind::SequenceStartsAtZero});
  if (count > contract_market_size)
    return std::unexpected(Error{Error::Kind::BatchTooLarge, count, contract_market_size});
  // The last number, `first_sequence + count - 1`, must still fit. Starting at the largest value,
  // a count of 1 passes and 2 fails. The subtraction can't wrap, as zero was turned away above.
  if (count > std::numeric_limits<std::uint64_t>::max() - (first_sequence - 1)) {
    return std::unexpected(Error{Error::Kind::SequenceOverflow});
  }

  std::vector<Contract> contracts;
  for (std::size_t offset = 0; offset < count; ++offset) {
    contracts.push_back(generate_contract(worldgen::planet_inhabited(seed).settlements, first_sequence + offset));
  }
  return contracts;
}

}  // namespace engine::contracts
