/*
 * Turns chosen sites into settlements with ids, names, sizes, kinds and facilities, and gathers
 * them into a registry. Each settlement is built from the seed and its own site alone, so sites
 * can be handled in parallel. Within one settlement the steps form a chain: the id feeds the name,
 * the population feeds the kind, and both population and kind decide the facilities.
 */
#include "worldgen/settlement/founding.hpp"

#include <algorithm>
#include <bit>

#include "support/pool.hpp"
#include "worldgen/hashing.hpp"
#include "worldgen/settlement/facility_sites.hpp"

namespace engine::worldgen {
namespace {

constexpr std::uint64_t name_salt = 0xD6E8FEB86659FD93;

constexpr std::array prefixes{"Ar",  "Bel", "Cor", "Dor", "El", "Fen", "Gal", "Har", "Is",  "Jar",
                              "Kel", "Lor", "Mor", "Nor", "Or", "Pra", "Ros", "Sel", "Tor", "Val"};
constexpr std::array middles{"a", "e", "i", "o", "u", "an", "en", "ir", "or", "ul", "av", "er"};
constexpr std::array suffixes{"by",   "den", "ford", "grad", "ham", "ia",   "mere",
                              "port", "ra",  "stad", "ton",  "vik", "wald", "yr"};

PlanetSettlementId id_at(std::uint64_t seed, const planet::GeodeticCoord& position) {
  // Both angles are shifted to start at 0 before this cast, since an unsigned integer cannot hold
  // a negative one.
  const auto nanoradians = [](double angle_rad) { return saturating_cast<std::uint64_t>(angle_rad * 1e9); };
  const std::uint64_t north = nanoradians(position.latitude_rad + pi<double> / 2);
  const std::uint64_t east = nanoradians(planet::wrap_longitude(position.longitude_rad) + pi<double>);
  // The different rotations keep equal northward and eastward values from cancelling, and swapped
  // ones from giving the same id.
  return {mix64(std::rotl(north, 17) ^ seed ^ std::rotl(east, 43))};
}

// The shifts let the three parts vary separately. There are 20 * 12 * 14 = 3,360 names, so larger
// worlds must repeat some.
std::string name_from(std::uint64_t name_seed) {
  return fmt::format("{}{}{}", prefixes[name_seed % prefixes.size()], middles[(name_seed >> 16) % middles.size()],
                     suffixes[(name_seed >> 32) % suffixes.size()]);
}

std::uint32_t population_of(const SiteCandidate& site) {
  // The four weights add up to 1.
  const float urban_share = unit_clamp(0.36f * site.cell.land_quality + 0.27f * site.sample.water_proximity +
                                       0.2f * river_share(site.sample) + 0.17f * site.cell.regional_influence);
  // With an urban share of 0.5, a cell of 10,000 people with 2,000 of them urban gives (0.12 +
  // 0.025) * 80,000 + 160 = 11,760.
  const double people = (0.24 * urban_share + 0.025) * (8.0 * site.cell.population) + 0.08 * site.cell.urban_population;
  // Even a site in an empty cell gets one inhabitant.
  return std::max(saturating_cast<std::uint32_t>(std::round(people)), 1u);
}

// The order of the tests matters. A large coastal place is a port and not a metropolis, and rugged
// ground makes a place of 20,000 a highland one but leaves a place of 100,000 a city.
SettlementKind kind_of(const SiteCandidate& site, std::uint32_t population) {
  const bool is_coastal = site.cell.coastal_access >= 0.2f && site.sample.water_proximity >= 0.35f;
  if (is_coastal && population >= 2'000) return SettlementKind::Port;
  if (population >= 350'000) return SettlementKind::Metropolis;
  if (population >= 90'000) return SettlementKind::City;
  if (site.cell.ruggedness >= 0.68f && population >= 12'000) return SettlementKind::Highland;
  if (population >= 15'000) return SettlementKind::Town;
  return population >= 2'500 ? SettlementKind::SmallTown : SettlementKind::Village;
}

std::vector<FacilityKind> facility_kinds(const PlanetSettlementRecord& settlement, const SocietyCell& cell) {
  const std::uint32_t population = settlement.population;
  const bool is_port = settlement.kind == SettlementKind::Port;
  // Listed in the order of `FacilityKind`, which is what keeps `facility_ids` ascending by kind.
  // Each kind appears once, so a settlement has at most one of each.
  const std::pair<FacilityKind, bool> needs[] = {
      {FacilityKind::Workshop, population >= 800},
      {FacilityKind::Depot, cell.land_quality >= 0.62f || population >= 2'500},
      {FacilityKind::Clinic, population >= 5'000},
      {FacilityKind::FuelTerminal, population >= 18'000 || is_port},
      {FacilityKind::Harbor, is_port},
      {FacilityKind::Airfield, population >= 100'000 && cell.land_quality >= 0.45f},
      {FacilityKind::Mine, cell.ruggedness >= 0.72f},
      {FacilityKind::Sawmill, cell.tertiary_habitability >= 0.64f},
  };
  std::vector<FacilityKind> kinds;
  for (const auto& [kind, is_needed] : needs) {
    if (is_needed) kinds.push_back(kind);
  }
  return kinds;
}

}  // namespace

FoundedSettlement found_settlement(std::uint64_t seed, const SiteCandidate& site) {
  PlanetSettlementRecord record{
      .id = id_at(seed, site.position), .position = site.position, .population = population_of(site)};
  // The name seed must be set before any facility is placed, because it turns the facility's
  // search spiral.
  record.name_seed = mix64(seed ^ name_salt ^ record.id.value);
  record.name = name_from(record.name_seed);
  record.kind = kind_of(site, record.population);

  std::vector<PlanetFacilityRecord> facilities;
  for (const FacilityKind kind : facility_kinds(record, site.cell)) {
    facilities.push_back(place_facility(record, kind));
    // `place_facility` counts these ids to find its ring, so each must be added before the next
    // call.
    record.facility_ids.push_back(facilities.back().id);
  }
  return {std::move(record), std::move(facilities)};
}

PlanetSettlementRegistry PlanetSettlementRegistry::generate_from_society(std::uint64_t seed, std::size_t count,
                                                                         const PlanetSocietyRegistry& society) {
  const std::vector<SiteCandidate> sites = choose_sites(seed, count, society);
  // The workers only read the shared sites, and each result owns its records.
  const auto found_at = [&](std::size_t index) { return found_settlement(seed, sites[index]); };

  std::vector<PlanetSettlementRecord> settlements;
  std::vector<PlanetFacilityRecord> facilities;
  for (FoundedSettlement& founded : pool::map(sites.size(), found_at)) {
    settlements.push_back(std::move(founded.record));
    // Appending in the same loop keeps the facilities in the order of their settlements.
    facilities.insert(facilities.end(), founded.facilities.begin(), founded.facilities.end());
  }
  return {std::move(settlements), std::move(facilities), seed};
}

}  // namespace engine::worldgen
