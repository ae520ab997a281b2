/*
 * Cuts a city's footprint into a grid of plots, drops those too close to a facility or a street,
 * and adds one engineering plot outside the footprint. The grid is worked out along the city's own
 * axes and each centre is then turned into the local frame. The filter reads the facilities and
 * roads already held by the compiled city, so both must be filled in before the call. Jitter comes
 * from hashes of the settlement's seed, so the same plan and city give the same plots.
 */
#include "worldgen/city/parcels.hpp"

#include <algorithm>

#include "worldgen/city/buildings.hpp"
#include "worldgen/hashing.hpp"

namespace engine::worldgen {
namespace {

constexpr float street_setback_m = 6.5f;
constexpr float least_half_size_m = 5.0f;
constexpr float facility_clearance_m = 24.0f;
constexpr float street_clearance_m = 8.0f;
constexpr float engineering_half_size_m = 45.0f;
constexpr float negligible_run_m = 1e-6f;

/// How much of a parcel's size its boundaries may wander by.
float jitter_of(CityStreetLayout layout) {
  if (layout == CityStreetLayout::Grid) return 0.09f;
  return layout == CityStreetLayout::Industrial ? 0.02f : 0.045f;
}

/// The lines that cut one extent of the city, its two edges included.
std::vector<float> parcel_coordinates(const CityPlan& plan, float extent_m, int divisions) {
  // Two edges and `divisions` inner lines bound `divisions + 1` parcels: 105 m with one division
  // gives lines at -52.5, 0 and 52.5 before jitter.
  const auto parcel_count = static_cast<float>(divisions + 1);
  std::vector<float> lines;
  for (int line = 0; line <= divisions + 1; ++line) {
    lines.push_back(static_cast<float>(line) * extent_m / parcel_count - extent_m * 0.5f);
  }
  // Only inner lines move, so the outer plots still end at the footprint's edge. A line shifts by
  // at most half the jitter share, 4.5% of a parcel in a grid, which is too little for two lines
  // to change order.
  for (int line = 1; line <= divisions; ++line) {
    // The extent's bits are part of the key, so width and depth get different jitter from one
    // seed.
    const std::uint64_t key =
        (line * golden_gamma) ^ std::bit_cast<std::uint32_t>(extent_m) ^ plan.settlement.name_seed;
    lines[line] += (hash_unit(mix64(key)) - 0.5f) * extent_m / parcel_count * jitter_of(plan.layout);
  }
  return lines;
}

// Works plots alternate with low ones like the squares of a chessboard, and only in highland
// settlements.
ParcelKind kind_of(SettlementKind settlement, std::size_t column, std::size_t row) {
  if (settlement == SettlementKind::Metropolis || settlement == SettlementKind::City) return ParcelKind::Tall;
  return settlement == SettlementKind::Highland && (column + row) % 2 == 0 ? ParcelKind::Works : ParcelKind::Low;
}

std::vector<PlanetCityParcel> parcel_grid(const CityPlan& plan) {
  const CityFootprint& footprint = plan.footprint;
  const std::vector<float> across = parcel_coordinates(plan, footprint.width_m, footprint.divisions_across);
  const std::vector<float> along = parcel_coordinates(plan, footprint.depth_m, footprint.divisions_along);
  const TurnedAxes axes(footprint.orientation_rad);

  std::vector<PlanetCityParcel> parcels;
  for (std::size_t row = 0; row + 1 < along.size(); ++row) {
    for (std::size_t column = 0; column + 1 < across.size(); ++column) {
      const Rect block{{across[column], along[row]}, {across[column + 1], along[row + 1]}};
      // The setback is taken from both sides, so a block 40 m wide gives a half size of 13.5 m.
      // Blocks narrower than 23 m get the minimum of 5 m.
      const glm::vec2 half_size = glm::max((block.max - block.min) / 2.0f - street_setback_m, least_half_size_m);
      // The id names the grid cell, not the place in the list, so dropping a neighbour leaves the
      // other ids as they were.
      parcels.push_back({.id = fmt::format("planet:parcel:{:016x}:{:02}:{:02}", plan.settlement.id.value, column, row),
                         .half_width_m = half_size.x,
                         .half_depth_m = half_size.y,
                         .position = at_height(axes.to_frame(block.centre()), 0.0f),
                         .yaw_rad = footprint.orientation_rad,
                         .kind = kind_of(plan.settlement.kind, column, row)});
    }
  }
  return parcels;
}

// The longer half side serves as the plot's radius: one of 20 by 15 m needs 44 m to the facility.
// The negated comparison also counts a distance that is not a number as crowded.
bool is_crowded_by(const PlanetCityParcel& parcel, const PlanetCityFacility& facility) {
  const float needed_m = std::max(parcel.half_width_m, parcel.half_depth_m) + facility_clearance_m;
  return !(glm::length(xz(parcel.position - facility.local_position)) > needed_m);
}

/// Whether a segment touches the rectangle that reaches `half_size` from the origin.
bool touches(const glm::vec2& start, const glm::vec2& end, const glm::vec2& half_size) {
  // These are shares of the way along the segment. Starting from 0 and 1 limits the test to the
  // segment itself, not its endless line. From (-20, 0) to (20, 0) with a half size of 10, the
  // first axis gives 0.25 and 0.75, so it touches.
  float enters = 0.0f, leaves = 1.0f;
  for (const glm::length_t axis : {0, 1}) {
    const float run_m = end[axis] - start[axis];
    // A segment that hardly moves on this axis would divide by nearly zero. It is either outside
    // the slab for its whole length or not limited by it.
    if (std::abs(run_m) <= negligible_run_m) {
      if (std::abs(start[axis]) > half_size[axis]) return false;
      continue;
    }
    const float at_low = (-half_size[axis] - start[axis]) / run_m, at_high = (half_size[axis] - start[axis]) / run_m;
    // A segment that runs backwards meets the high side first, hence the smaller and the larger of
    // the two.
    enters = std::max(enters, std::min(at_low, at_high));
    leaves = std::min(leaves, std::max(at_low, at_high));
  }
  return enters <= leaves;
}

// Each knot is moved into the plot's own frame, with the plot at the origin, so that `touches` can
// work with an upright rectangle. A street counts as straight between neighbouring knots, and the
// clearance is added to the built size, not to the plot.
bool is_crossed_by(const PlanetCityParcel& parcel, std::span<const roads::RoadDefinition> streets) {
  const TurnedAxes axes(parcel.yaw_rad);
  const glm::vec2 clearance = built_half_size(parcel) + street_clearance_m;
  const auto crosses = [&](const roads::SplineKnot& from, const roads::SplineKnot& to) {
    return touches(axes.from_frame(xz(from.position - parcel.position)),
                   axes.from_frame(xz(to.position - parcel.position)), clearance);
  };
  // `adjacent_find` stops at the first pair of knots whose segment touches, and returns the end if
  // there is none.
  return std::ranges::any_of(streets, [&](const roads::RoadDefinition& street) {
    return std::ranges::adjacent_find(street.spline.knots, crosses) != street.spline.knots.end();
  });
}

PlanetCityParcel engineering_parcel(const CityPlan& plan, std::span<const TransportApproach> approaches) {
  // The cosine is 1 for a road that leaves straight out of this side and -1 for one that leaves
  // opposite, so the lowest maximum marks the quietest side. With a single road at the front, the
  // back wins. Without roads all sides tie at -1 and the front, listed first, is taken.
  const auto exposure = [&](float side_rad) {
    float greatest = -1.0f;
    for (const TransportApproach& approach : approaches) {
      if (approach.mode == PlanetTransportMode::Road)
        greatest = max_number(greatest, std::cos(side_rad - approach.bearing_rad));
    }
    return total_order_key(greatest);
  };
  const float front_rad = plan.footprint.orientation_rad;
  const float quietest_rad = std::ranges::min(
      {front_rad, front_rad + pi<float> / 2, front_rad + pi<float>, front_rad - pi<float> / 2}, {}, exposure);

  // The centre lies 70 m beyond the footprint's longer half side, which leaves 25 m between that
  // distance and the plot's near edge.
  return {.id = fmt::format("planet:parcel:{:016x}:engineering", plan.settlement.id.value),
          .half_width_m = engineering_half_size_m,
          .half_depth_m = engineering_half_size_m,
          .position = at_height(plan.footprint.outskirts_m() * TurnedAxes(quietest_rad).along, 0.0f),
          .yaw_rad = quietest_rad,
          .kind = ParcelKind::Engineering};
}

}  // namespace

std::vector<PlanetCityParcel> lay_out_parcels(const CityPlan& plan, const CompiledPlanetCity& city,
                                              std::span<const TransportApproach> approaches) {
  std::vector<PlanetCityParcel> parcels = parcel_grid(plan);
  std::erase_if(parcels, [&](const PlanetCityParcel& parcel) {
    const auto crowds = [&](const PlanetCityFacility& facility) { return is_crowded_by(parcel, facility); };
    return std::ranges::any_of(city.facilities, crowds) || is_crossed_by(parcel, city.roads);
  });
  // Added after the filter, so the engineering plot is not tested against streets or facilities
  // and is the last in the list.
  parcels.push_back(engineering_parcel(plan, approaches));
  return parcels;
}

}  // namespace engine::worldgen
