/*
 * Finds the ground for a settlement's next facility and gives it an id. The kind selects a
 * placement, which says how far out to look and what to value there. Points on a spiral around the
 * settlement are sampled, wet ones are dropped, and the highest score wins. The result follows
 * from the settlement's record and the kind alone, without any stored random state.
 */
#include "worldgen/settlement/facility_sites.hpp"

#include <algorithm>

#include "planet/sampling.hpp"
#include "worldgen/hashing.hpp"
#include "worldgen/settlement/sites.hpp"
#include "worldgen/sphere.hpp"

namespace engine::worldgen {
namespace {

using planet::GeodeticCoord;

constexpr std::uint64_t facility_index_multiplier = 0xA0761D6478BD642F;
constexpr int spiral_points = 24;
constexpr int relief_probes = 8;
constexpr double ring_spacing_m = 70.0;

/// What a kind of facility likes about a spot. The relief is the span of heights around it, in metres.
struct SiteWeights {
  float precipitation = 0.0f;
  float suitability = 0.0f;
  float quality = 0.0f;
  float water = 0.0f;
  float relief = 0.0f;
};

// The search covers a ring that starts `base_m` from the centre, plus a step for each earlier
// facility, and is up to `spread_m` wide. Relief is measured at `probe_radius_m` around each spot.
struct Placement {
  double base_m;
  double spread_m;
  double probe_radius_m;
  SiteWeights weights;
};

constexpr Placement in_town{70.0, 180.0, 24.0, {.suitability = 2.0f, .quality = 1.0f, .relief = -1.0f}};
constexpr Placement on_the_outskirts{120.0, 280.0, 42.0, {.quality = 3.0f, .relief = -1.5f}};
constexpr Placement by_the_water{140.0, 520.0, 28.0, {.water = 8.0f, .relief = -2.0f}};
// Each metre of relief costs 8 points here, so flatness outweighs nearly everything else.
constexpr Placement on_a_plain{350.0, 1'250.0, 320.0, {.quality = 2.0f, .relief = -8.0f}};
// The positive weight on relief makes this the one placement that seeks uneven ground.
constexpr Placement on_a_hillside{260.0, 900.0, 90.0, {.quality = 1.0f, .relief = 0.35f}};
constexpr Placement in_the_woods{260.0, 900.0, 90.0, {.precipitation = 1.5f, .suitability = 1.0f, .relief = -0.35f}};

// Indexed by the value of `FacilityKind`, so the order must follow that enumeration.
constexpr std::array<Placement, facility_kind_count> placements{
    in_town, on_the_outskirts, in_town, on_the_outskirts, by_the_water, on_a_plain, on_a_hillside, in_the_woods};

GeodeticCoord moved(const GeodeticCoord& from, double distance_m, double bearing_rad) {
  // Steps east and west are divided by the radius of the parallel. The floor of 0.05 keeps that
  // divisor away from zero near the poles, where a step then turns through less longitude than it
  // should cover.
  const double parallel_radius_m = std::max(std::abs(std::cos(from.latitude_rad)), 0.05) * planet::planet_radius_m;
  const double latitude_rad = from.latitude_rad + distance_m * std::cos(bearing_rad) / planet::planet_radius_m;
  return {std::clamp(latitude_rad, -pi<double> / 2, pi<double> / 2),
          planet::wrap_longitude(from.longitude_rad + distance_m * std::sin(bearing_rad) / parallel_radius_m)};
}

float relief_m(const GeodeticCoord& spot, float elevation_m, double radius_m) {
  // Starting from the spot's own height counts a lone peak or pit, and keeps the result from
  // falling below 0.
  float lowest_m = elevation_m;
  float highest_m = elevation_m;
  for (int probe = 0; probe < relief_probes; ++probe) {
    const GeodeticCoord around = moved(spot, radius_m, probe * tau<double> / relief_probes);
    const float probed_m = planet::planet_elevation_direction_m(around.direction());
    lowest_m = std::min(lowest_m, probed_m);
    highest_m = std::max(highest_m, probed_m);
  }
  return highest_m - lowest_m;
}

float score_of(const GeodeticCoord& spot, const planet::PlanetFieldSample& ground, const Placement& placement) {
  const SiteWeights& weights = placement.weights;
  return weights.precipitation * ground.precipitation_m + weights.suitability * ground.land_suitability +
         weights.quality * ground.land_quality + weights.water * ground.water_proximity +
         weights.relief * relief_m(spot, ground.surface_elevation_m, placement.probe_radius_m);
}

/// The best dry spot on a spiral around the centre, or the centre itself if there is none.
GeodeticCoord best_spot(const GeodeticCoord& center, const Placement& placement, double inner_radius_m,
                        double turn_rad) {
  GeodeticCoord best = center;
  float best_score = -infinity<float>;
  for (int point = 0; point < spiral_points; ++point) {
    // The root spreads the points evenly over a disc before the inner radius pushes them outwards.
    // In town, for a first facility, they run from about 96 m to about 248 m.
    const double radius_m = std::sqrt((point + 0.5) / spiral_points) * placement.spread_m + inner_radius_m;
    const GeodeticCoord spot = moved(center, radius_m, point * golden_angle_rad + turn_rad);
    const planet::PlanetFieldSample ground = planet::planet_sample_without_slope(spot.direction());
    // Dropping wet spots before scoring also saves their relief probes.
    if (!is_dry_land(ground)) continue;
    // On equal scores the earlier point stays, which is the one nearer to the centre.
    if (const float score = score_of(spot, ground, placement); score > best_score) {
      best = spot;
      best_score = score;
    }
  }
  // `moved` sets no altitude, so it is filled in here, for the centre as well when that is the
  // fallback.
  best.altitude_m = planet::planet_elevation_direction_m(best.direction());
  return best;
}

}  // namespace

PlanetFacilityRecord place_facility(const PlanetSettlementRecord& settlement, FacilityKind kind) {
  // The caller must add each new id to `facility_ids` before asking for the next facility.
  // Otherwise the ring does not move outwards, and asking for the same kind again gives the same
  // id.
  const std::uint64_t index = settlement.facility_ids.size();
  const PlanetFacilityId id{
      mix64(index * facility_index_multiplier ^ settlement.id.value ^ (std::to_underlying(kind) + 1))};
  const Placement& placement = placements[std::to_underlying(kind)];
  // A third facility in town has index 2, so its ring starts at 2 * 70 + 70 = 210 m.
  const double inner_radius_m = static_cast<double>(index) * ring_spacing_m + placement.base_m;
  const double turn_rad = unit64(mix64(id.value ^ settlement.name_seed)) * tau<double>;
  return {id, settlement.id, best_spot(settlement.position, placement, inner_radius_m, turn_rad), kind};
}

}  // namespace engine::worldgen
