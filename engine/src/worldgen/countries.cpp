/*
 * Answers which country holds a settlement, and finds a country's record, by searching the
 * registry's vectors.
 */
#include "worldgen/countries.hpp"

#include <algorithm>

namespace engine::worldgen {

std::optional<CountryId> PlanetCountryRegistry::country_of_settlement(PlanetSettlementId id) const {
  // The binary search needs the entries sorted by settlement. For an unknown id it stops at the
  // next higher one or at the end, hence both checks.
  const auto found = std::ranges::lower_bound(settlement_countries, id, {}, &SettlementCountry::settlement);
  if (found == settlement_countries.end() || found->settlement != id) return std::nullopt;
  return found->country;
}

const PlanetCountryRecord* PlanetCountryRegistry::country(CountryId id) const {
  const auto found = std::ranges::find(countries, id, &PlanetCountryRecord::id);
  return found == countries.end() ? nullptr : &*found;
}

const PlanetCountryRecord* PlanetCountryRegistry::country_holding(PlanetSettlementId id) const {
  const std::optional<CountryId> holder = country_of_settlement(id);
  return holder ? country(*holder) : nullptr;
}

}  // namespace engine::worldgen
