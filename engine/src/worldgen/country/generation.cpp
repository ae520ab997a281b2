/*
 * Builds a world's country registry from its seed and settlements. Capitals are chosen first and
 * territory grows from them; then each settlement is given a country, which may claim further
 * tiles. The country records are made after that, since their area and centre are read from the
 * final field. Borders, neighbours and colours come last, from the field and the sorted records.
 */
#include <algorithm>

#include "worldgen/countries.hpp"
#include "worldgen/country/borders.hpp"
#include "worldgen/country/names.hpp"
#include "worldgen/country/territory.hpp"
#include "worldgen/hashing.hpp"

namespace engine::worldgen {
namespace {

constexpr std::uint64_t culture_salt = 0x43554C5455524501;  // "CULTURE" and 1

/// Finds the settlement's country, which takes the tile under it even if that is mostly water.
CountryId annex(const PlanetSettlementRecord& settlement, std::span<const Capital> capitals,
                PlanetCountryField& field) {
  std::optional<CountryId>& owner =
      field.owners[must(field.index_under(settlement.position), "generated settlement coordinate is valid")];
  // Capitals are matched by address, so this must be an element of the same span that the capitals
  // were chosen from. A capital takes its tile even from another country.
  if (const auto own = std::ranges::find(capitals, &settlement, &Capital::settlement); own != capitals.end()) {
    owner = own->country;
  }
  // Only a tile that nobody owns, such as open water, goes to the nearest capital's country. Later
  // settlements on that tile then find it owned and join the same country.
  if (!owner) owner = nearest_country(capitals, settlement.position);
  return *owner;
}

PlanetCountryRecord found_country(std::uint64_t seed, const Capital& capital, const Territory& territory) {
  const CountryId id = capital.country;
  // The salt keeps this hash apart from others drawn from the same seed and id.
  const std::uint64_t culture_hash = mix64(seed ^ culture_salt ^ id.value);
  const std::string name = country_name(culture_hash);
  return {.id = id,
          .name = name,
          .adjective = country_adjective(name),
          .capital = capital.settlement->id,
          .culture_hash = culture_hash,
          .naming_style = naming_style_of(culture_hash),
          .road_doctrine = RoadDoctrine::generate(id.value, culture_hash),
          .land_area_m2 = land_area_m2(territory, id),
          .center = center_of(territory.field, id).value_or(capital.settlement->position)};
}

void draw_map(PlanetCountryRegistry& registry) {
  registry.boundaries = extract_boundaries(registry.field);
  for (const auto& [pair, polylines] : registry.boundaries) {
    // Each polyline is one tile edge, so their number is the count of shared edges.
    registry.neighbors.push_back({pair, static_cast<std::uint32_t>(polylines.size())});
  }

  std::vector<CountryId> ids;
  for (const PlanetCountryRecord& country : registry.countries) ids.push_back(country.id);
  const std::map<CountryId, MapColor> colors = color_countries(std::move(ids), registry.neighbors);
  for (PlanetCountryRecord& country : registry.countries) country.color_rgb = colors.at(country.id);
}

}  // namespace

PlanetCountryRegistry PlanetCountryRegistry::generate(std::uint64_t seed,
                                                      std::span<const PlanetSettlementRecord> settlements) {
  const std::vector<Capital> capitals = select_capitals(seed, settlements);
  Territory territory = grow_territory(seed, capitals);
  PlanetCountryRegistry registry{.seed = seed};

  std::map<CountryId, std::uint64_t> populations;
  for (const PlanetSettlementRecord& settlement : settlements) {
    // This writes to the field, so the order of the settlements matters: if two capitals share a
    // tile, each keeps its own country but the later one ends up with the tile.
    const CountryId country = annex(settlement, capitals, territory.field);
    registry.settlement_countries.push_back({settlement.id, country});
    populations[country] += settlement.population;
  }
  // country_of_settlement searches this by bisection and relies on the order.
  std::ranges::stable_sort(registry.settlement_countries, {}, &SettlementCountry::settlement);

  for (const Capital& capital : capitals) {
    registry.countries.push_back(found_country(seed, capital, territory));
    registry.countries.back().population = populations[capital.country];
  }
  std::ranges::stable_sort(registry.countries, {}, &PlanetCountryRecord::id);

  // The records above read the territory, so the field can be moved out only now.
  registry.field = std::move(territory.field);
  draw_map(registry);
  return registry;
}

}  // namespace engine::worldgen
