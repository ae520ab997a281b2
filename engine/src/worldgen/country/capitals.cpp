/*
 * Chooses the settlements that countries grow from, and finds the nearest of them to a place.
 * Selection goes through the settlements from the most populous down, again and again, and takes
 * those that keep a distance from the capitals chosen so far. The distance shrinks with each round
 * until enough are found.
 */
#include "worldgen/country/capitals.hpp"

#include <algorithm>

#include "worldgen/hashing.hpp"

namespace engine::worldgen {
namespace {

constexpr std::uint64_t country_salt = 0x434F554E54525901;  // "COUNTRY" and 1
constexpr std::size_t max_country_count = 48;
constexpr double first_spacing_m = 260'000.0;
constexpr double spacing_decay = 0.72;

/// Below this the spacing is given up, so that even settlements on one spot can be capitals.
constexpr double last_spacing_m = 1e-6;

double angle_from_rad(const Capital& capital, const planet::GeodeticCoord& to) {
  const planet::GeodeticCoord& from = capital.settlement->position;
  // The haversine formula, which stays accurate for places that lie close together.
  const double haversine = squared(std::sin((from.latitude_rad - to.latitude_rad) * 0.5)) +
                           squared(std::sin((from.longitude_rad - to.longitude_rad) * 0.5)) *
                               (std::cos(from.latitude_rad) * std::cos(to.latitude_rad));
  return 2.0 * std::asin(std::sqrt(haversine));
}

bool keeps_spacing(const PlanetSettlementRecord& settlement, std::span<const Capital> capitals, double spacing_m) {
  // With no capitals yet this holds for any settlement, so the most populous one is chosen first.
  return spacing_m < last_spacing_m || std::ranges::all_of(capitals, [&](const Capital& capital) {
           return angle_from_rad(capital, settlement.position) * planet::planet_radius_m >= spacing_m;
         });
}

}  // namespace

std::vector<Capital> select_capitals(std::uint64_t seed, std::span<const PlanetSettlementRecord> settlements) {
  ensure(!settlements.empty(), "countries require settlements");
  std::vector<const PlanetSettlementRecord*> waiting;
  for (const PlanetSettlementRecord& settlement : settlements) waiting.push_back(&settlement);
  std::ranges::stable_sort(waiting, [](const auto* a, const auto* b) {
    // Populations are swapped between the sides and ids are not, which sorts by falling population
    // and then by rising id.
    return std::pair(b->population, a->id) < std::pair(a->population, b->id);
  });

  const std::size_t wanted = std::min(settlements.size(), max_country_count);
  std::vector<Capital> capitals;
  // Rounds run at 260 km, 187.2 km, 134.8 km and so on. Once the spacing is under its floor every
  // settlement passes, so the loop ends with the wanted number.
  for (double spacing_m = first_spacing_m; capitals.size() < wanted; spacing_m *= spacing_decay) {
    for (const PlanetSettlementRecord*& settlement : waiting) {
      if (capitals.size() == wanted) break;
      if (!settlement || !keeps_spacing(*settlement, capitals, spacing_m)) continue;
      capitals.push_back({settlement, {mix64(seed ^ country_salt ^ settlement->id.value)}});
      // A chosen settlement is struck out in place, so later rounds skip it and the order of the
      // rest holds.
      settlement = nullptr;
    }
  }
  return capitals;
}

CountryId nearest_country(std::span<const Capital> capitals, const planet::GeodeticCoord& position) {
  const auto nearness = [&](const Capital& capital) {
    // The lower country id wins a tie, whatever the order of the capitals. There must be at least
    // one capital.
    return std::pair(total_order_key(angle_from_rad(capital, position)), capital.country);
  };
  return std::ranges::min(capitals, {}, nearness).country;
}

}  // namespace engine::worldgen
