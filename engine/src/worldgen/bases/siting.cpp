/*
 * Picks the four workshops that become bases, from the settlement registry and the planet's
 * heights. The first comes from a survey: the relief around each workshop is measured in that
 * workshop's own tangent frame, and the best merit wins. The other three are chosen one after
 * another, each search measuring from the workshop picked last and keeping clear of all picked so
 * far, so an earlier choice shifts the later ones. The first search fails only if there are no
 * workshops, the others if none fits.
 */
#include "worldgen/bases/siting.hpp"

#include <algorithm>

#include "planet/sampling.hpp"
#include "support/pool.hpp"
#include "worldgen/bases/base.hpp"
#include "worldgen/ground.hpp"
#include "worldgen/sphere.hpp"

namespace engine::worldgen {
namespace {

constexpr int samples_per_circle = 24;

constexpr float roughest_near_m = 18.0f;
constexpr float flattest_middle_m = 35.0f;
constexpr float flattest_far_m = 90.0f;

constexpr double least_spacing_m = 8'000.0;

constexpr std::string_view enough_workshops = "planet does not contain enough separated workshop facilities";

/// A radius of 0 stands for the centre.
float relief_m(const planet::PlanetLocalFrame& frame, std::initializer_list<float> radii_m) {
  float lowest_m = infinity<float>, highest_m = -infinity<float>;
  for (const float radius_m : radii_m) {
    // A circle takes 24 samples, 15 degrees apart, while the centre needs one, since turning a
    // zero radius gives the same point again.
    for (int sample = 0; sample < (radius_m > 0.0f ? samples_per_circle : 1); ++sample) {
      const glm::vec2 point = radius_m * TurnedAxes(static_cast<float>(sample) * tau<float> / samples_per_circle).along;
      const float height_m = planet::planetary_height_at(frame, point.x, point.y);
      lowest_m = min_number(lowest_m, height_m);
      highest_m = max_number(highest_m, height_m);
    }
  }
  return highest_m - lowest_m;
}

const PlanetSettlementRecord& owner_of(const PlanetFacilityRecord& facility, const PlanetSettlementRegistry& registry) {
  const PlanetSettlementRecord* owner = registry.settlement(facility.settlement);
  ensure(owner != nullptr, "facility owner must exist");
  return *owner;
}

PlanetFacilityRecord starter_workshop(const PlanetSettlementRegistry& registry) {
  const std::span<const std::size_t> workshops = registry.facilities_of_kind(FacilityKind::Workshop);
  ensure(!workshops.empty(), enough_workshops);

  const auto merits = pool::map(workshops.size(), [&](std::size_t index) {
    const PlanetFacilityRecord& workshop = registry.facilities()[workshops[index]];
    const auto [near_m, middle_m, far_m] = starter_landscape_relief(workshop.position);
    const bool qualifies = near_m <= roughest_near_m && middle_m >= flattest_middle_m && far_m >= flattest_far_m;
    // Level ground close by weighs most: reliefs of 10, 40 and 100 m score 20 + 100 - 30 = 90.
    const float score = 0.5f * middle_m + far_m - 3.0f * near_m;
    // Tuples compare from left to right: a qualifying site beats any that doesn't, then score
    // decides, then population, and the complement lets the lower id win the maximum. If no site
    // qualifies, the best score still wins.
    return std::tuple(qualifies, total_order_key(score), owner_of(workshop, registry).population, ~workshop.id.value);
  });
  // A position in the merits is a position in the workshop list, which in turn holds indexes into
  // all facilities.
  return registry.facilities()[workshops[std::ranges::max_element(merits) - merits.begin()]];
}

PlanetFacilityRecord next_workshop(const PlanetSettlementRegistry& registry, BaseTier tier,
                                   std::span<const PlanetFacilityRecord> chosen) {
  const auto is_suitable = [&](const PlanetFacilityRecord& workshop) {
    const auto keeps_away_from = [&](const PlanetFacilityRecord& taken) {
      // A workshop already taken lies 0 m from itself, so this test also prevents picking it
      // twice.
      return distance_m(taken.position, workshop.position) >= least_spacing_m;
    };
    const bool has_harbor = registry.has_facility(owner_of(workshop, registry), FacilityKind::Harbor);
    return (has_harbor || tier != BaseTier::Heavy) && std::ranges::all_of(chosen, keeps_away_from);
  };
  const auto rank = [&](const PlanetFacilityRecord& workshop) {
    // `chosen` must not be empty, as distance is measured from its last entry.
    return std::pair(distance_m(chosen.back().position, workshop.position), ~workshop.id.value);
  };

  std::optional<PlanetFacilityRecord> nearest;
  for (const std::size_t index : registry.facilities_of_kind(FacilityKind::Workshop)) {
    const PlanetFacilityRecord& workshop = registry.facilities()[index];
    if (is_suitable(workshop) && (!nearest || rank(workshop) < rank(*nearest))) nearest = workshop;
  }
  return must(nearest, enough_workshops);
}

}  // namespace

LandscapeRelief starter_landscape_relief(const planet::GeodeticCoord& position) {
  const planet::PlanetLocalFrame frame =
      must(planet::PlanetLocalFrame::from_geodetic(position), "an inhabited facility has a valid planetary frame");
  return {.near_m = relief_m(frame, {0.0f, 150.0f, 300.0f}),
          .middle_m = relief_m(frame, {1'500.0f, 4'000.0f}),
          .far_m = relief_m(frame, {6'000.0f, 12'000.0f})};
}

std::vector<PlanetFacilityRecord> choose_base_facilities(const PlanetSettlementRegistry& registry) {
  std::vector<PlanetFacilityRecord> chosen{starter_workshop(registry)};
  for (const BaseTier tier : {BaseTier::Municipal, BaseTier::Regional, BaseTier::Heavy}) {
    chosen.push_back(next_workshop(registry, tier, chosen));
  }
  return chosen;
}

}  // namespace engine::worldgen
