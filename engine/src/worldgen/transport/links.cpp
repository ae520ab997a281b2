/*
 * Turns a chosen pair of settlements into a finished link. A road is tried first, under a policy
 * joined from those of both ends; only when no corridor is found does the link become a ferry or
 * an air link along the great circle. `realize_link` then fills in what all modes share.
 */
#include "worldgen/transport/links.hpp"

#include <bit>

#include "worldgen/hashing.hpp"
#include "worldgen/sphere.hpp"
#include "worldgen/transport/candidates.hpp"
#include "worldgen/transport/corridor.hpp"
#include "worldgen/transport/sections.hpp"

namespace engine::worldgen::transport {
namespace {

constexpr double longest_ferry_m = 900'000.0;
constexpr double ferry_speed_m_s = 12.0;
constexpr double air_speed_m_s = 125.0;

// The thresholds are inclusive: a demand of 5,000 gives class 2, and anything below it class 1.
std::uint8_t road_class_for(double demand) {
  if (demand >= 50'000.0) return 3;
  return demand >= 5'000.0 ? 2 : 1;
}

// The slower of the two end countries' standards counts. If either end lies in no country, the
// nominal speed applies.
double road_speed_m_s(const ChosenLink& chosen, std::uint8_t road_class, const PlanetCountryRegistry& countries) {
  const PlanetCountryRecord* first = countries.country_holding(chosen.a.id);
  const PlanetCountryRecord* second = countries.country_holding(chosen.b.id);
  if (!first || !second) return nominal_speed_m_s;
  return min_number(first->road_doctrine.standard(road_class).design_speed_m_s,
                    second->road_doctrine.standard(road_class).design_speed_m_s);
}

std::optional<PlanetTransportLink> by_road(const ChosenLink& chosen, const PlanetCountryRegistry& countries) {
  const std::uint8_t road_class = road_class_for(chosen.demand);
  const AlignmentPolicy policy = joint_policy(road_alignment_policy(countries, road_class, chosen.a.id),
                                              road_alignment_policy(countries, road_class, chosen.b.id));
  const std::optional<Polyline> corridor = terrain_aware_road_corridor(chosen.a.position, chosen.b.position, policy);
  if (!corridor) return std::nullopt;
  return PlanetTransportLink{.polyline = *corridor,
                             .sections = national_sections(*corridor, road_class, countries),
                             .design_speed_m_s = road_speed_m_s(chosen, road_class, countries),
                             .mode = PlanetTransportMode::Road,
                             .road_class = road_class};
}

// Sections and road class keep their defaults, so the link has no sections and carries
// `no_road_class`.
PlanetTransportLink by_sea_or_air(const ChosenLink& chosen, const PlanetSettlementRegistry& settlements) {
  const bool is_ferry = settlements.has_facility(chosen.a, FacilityKind::Harbor) &&
                        settlements.has_facility(chosen.b, FacilityKind::Harbor) &&
                        distance_m(chosen.a.position, chosen.b.position) <= longest_ferry_m;
  return {.polyline = sample_geodesic_corridor(chosen.a.position, chosen.b.position),
          .design_speed_m_s = is_ferry ? ferry_speed_m_s : air_speed_m_s,
          .mode = is_ferry ? PlanetTransportMode::Ferry : PlanetTransportMode::Air};
}

}  // namespace

PlanetTransportLink realize_link(const ChosenLink& chosen, const PlanetSettlementRegistry& settlements,
                                 const PlanetCountryRegistry& countries) {
  std::optional<PlanetTransportLink> road = by_road(chosen, countries);
  PlanetTransportLink link = road ? *std::move(road) : by_sea_or_air(chosen, settlements);
  // The mode is part of the id, so it has to be settled first. The two rotations differ, which
  // makes the id depend on which end is `a`; callers must keep the lower id there.
  link.id = {mix64(settlements.seed() ^ std::rotl(chosen.a.id.value, 17) ^ std::rotl(chosen.b.id.value, 55) ^
                   std::to_underlying(link.mode))};
  link.settlement_a = chosen.a.id;
  link.settlement_b = chosen.b.id;
  link.demand = chosen.demand;
  // Measured along the polyline, so the detours of a road count. The polyline must not be empty,
  // as `back` needs a last element.
  link.length_m = distances_along_m(link.polyline).back();
  return link;
}

}  // namespace engine::worldgen::transport
