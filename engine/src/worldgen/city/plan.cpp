/*
 * Settles the size and shape of a city and the pattern of its streets before anything is drawn.
 * The footprint starts from a table by kind of settlement and is scaled by population, and its
 * methods turn bearings into directions and points on its edge. The pattern follows from kind and
 * slope, and only if these leave it open from a draw weighted by the country's doctrine. That draw
 * is hashed from stored keys, so it comes out the same each time.
 */
#include "worldgen/city/plan.hpp"

#include <algorithm>

#include "worldgen/hashing.hpp"

namespace engine::worldgen {
namespace {

/// By `SettlementKind`, for the reference population.
constexpr CityFootprint usual_footprints[] = {
    {.width_m = 390.0f, .depth_m = 620.0f, .divisions_across = 5, .divisions_along = 9},
    {.width_m = 310.0f, .depth_m = 470.0f, .divisions_across = 4, .divisions_along = 7},
    {.width_m = 210.0f, .depth_m = 320.0f, .divisions_across = 3, .divisions_along = 5},
    {.width_m = 155.0f, .depth_m = 245.0f, .divisions_across = 2, .divisions_along = 4},
    {.width_m = 230.0f, .depth_m = 350.0f, .divisions_across = 3, .divisions_along = 5},
    {.width_m = 230.0f, .depth_m = 350.0f, .divisions_across = 3, .divisions_along = 5},
    {.width_m = 105.0f, .depth_m = 190.0f, .divisions_across = 1, .divisions_along = 3},
};

// With the exponent 0.12, ten times the reference population gives a scale of about 1.32 and a
// tenth about 0.76. A population of zero gives 0, which the clamp raises to 0.72.
constexpr float reference_population = 20'000.0f;
constexpr float growth_exponent = 0.12f;
constexpr float least_scale = 0.72f;
constexpr float greatest_scale = 1.38f;

constexpr float outskirts_gap_m = 70.0f;
// Keeps `edge_point` from dividing by zero when a bearing runs along one of the axes.
constexpr float least_axis_share = 0.0001f;

constexpr float mountain_slope = 0.38f;
constexpr float valley_slope = 0.17f;

CityStreetLayout drawn_layout(const PlanetSettlementRecord& settlement, const RoadDoctrine& doctrine) {
  using enum CityStreetLayout;
  const auto& weights = doctrine.layout_weights;
  const std::pair<CityStreetLayout, float> chances[] = {{Grid, weights[0] + weights[3]},
                                                        {Valley, weights[1]},
                                                        {Mountain, weights[2]},
                                                        {MainStreet, weights[4]},
                                                        {Industrial, weights[5]}};
  float draw = hash_unit(mix64(doctrine.culture_key ^ settlement.name_seed));
  // Each chance that fails to cover the draw is taken off it. With chances of 0.5 and 0.2, a draw
  // of 0.6 passes the first, leaves 0.1 and lands on the second.
  for (const auto& [layout, chance] : chances) {
    if (chance >= draw) return layout;
    draw -= chance;
  }
  // Reached when the weights add up to less than the draw.
  return Grid;
}

}  // namespace

CityFootprint CityFootprint::of(const PlanetSettlementRecord& settlement, float orientation_rad) {
  const float growth = std::pow(static_cast<float>(settlement.population) / reference_population, growth_exponent);
  const float scale = std::clamp(growth, least_scale, greatest_scale);

  // The kind is used as an index unchecked, so the table needs a row for each kind, in the order
  // of the enum. Only the sides are scaled below: a larger population gives larger parcels, not
  // more of them.
  CityFootprint footprint = usual_footprints[std::to_underlying(settlement.kind)];
  footprint.orientation_rad = orientation_rad;
  footprint.width_m *= scale;
  footprint.depth_m *= scale;
  return footprint;
}

glm::vec2 CityFootprint::direction_of(float bearing_rad) const {
  return normalize_or_zero(TurnedAxes(orientation_rad).to_frame(TurnedAxes(bearing_rad - orientation_rad).along));
}

glm::vec2 CityFootprint::edge_point(float bearing_rad) const {
  // The distance to each pair of sides is half the extent divided by the direction's share on that
  // axis, and the nearer pair is where the line leaves. Along the long axis of a 390 by 620 m city
  // that is 310 m.
  const glm::vec2 shares = glm::max(glm::abs(TurnedAxes(bearing_rad - orientation_rad).along), least_axis_share);
  return min_number(width_m / 2 / shares.x, depth_m / 2 / shares.y) * direction_of(bearing_rad);
}

// The longer side counts in every direction, so a 390 by 620 m city gives 380 m on all four sides.
float CityFootprint::outskirts_m() const { return std::max(width_m, depth_m) * 0.5f + outskirts_gap_m; }

CityStreetLayout choose_street_layout(const PlanetSettlementRecord& settlement, float slope,
                                      const RoadDoctrine* doctrine) {
  using enum SettlementKind;
  // Ports and highland settlements return before the slope is looked at, so a port on steep ground
  // still gets a waterfront.
  if (settlement.kind == Port) return CityStreetLayout::Waterfront;
  if (settlement.kind == Highland) return CityStreetLayout::Industrial;
  if (slope >= mountain_slope) return CityStreetLayout::Mountain;
  if (slope >= valley_slope) return CityStreetLayout::Valley;
  if (settlement.kind == SmallTown || settlement.kind == Village) return CityStreetLayout::MainStreet;
  return doctrine ? drawn_layout(settlement, *doctrine) : CityStreetLayout::Grid;
}

std::string city_scoped_id(PlanetSettlementId city, std::string_view local_name) {
  return fmt::format("planet:city:{:016x}:{}", city.value, local_name);
}

}  // namespace engine::worldgen
