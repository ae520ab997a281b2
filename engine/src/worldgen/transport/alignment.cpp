/*
 * Decides where a road may run and prices each stretch of it. A policy comes from the country that
 * holds a settlement, or is blended from two such policies, and sets the steepest grade and the
 * weight of terrain. Points that pass the tests for dry land and slope become corridor nodes, and
 * the edge cost is worked out between two of these. Whatever cannot be built comes back as an
 * empty optional, not as a high cost.
 */
#include "worldgen/transport/alignment.hpp"

#include <algorithm>
#include <array>

#include "planet/sampling.hpp"
#include "worldgen/sphere.hpp"
#include "worldgen/transport/geodesic.hpp"

namespace engine::worldgen::transport {
namespace {

constexpr float max_slope = 0.288f;
constexpr double max_slope_term = 80.0;
constexpr double gentlest_grade_limit = 0.001;

/// The start, the three quarter points and the end of a stretch.
using Profile = std::array<double, 5>;

std::optional<double> dry_elevation_m(const glm::dvec3& direction) {
  const planet::PlanetFieldSample ground = planet::planet_sample_without_slope(direction);
  if (ground.surface_kind != planet::SurfaceKind::Land || ground.surface_elevation_m <= 0.0f) return std::nullopt;
  return ground.surface_elevation_m;
}

std::optional<double> passable_slope(const glm::dvec3& direction) {
  const float slope = planet::planet_slope_direction(direction);
  if (slope > max_slope) return std::nullopt;
  return slope;
}

/// None if any quarter is too steep.
std::optional<double> grade_term(const Profile& elevations_m, double length_m, double max_grade) {
  // The floor of one metre keeps two ends at the same place from dividing by zero.
  const double quarter_m = std::max(0.25 * length_m, 1.0);
  double strain = 0.0;
  for (std::size_t point = 1; point < elevations_m.size(); ++point) {
    const double grade = std::abs(elevations_m[point] - elevations_m[point - 1]) / quarter_m;
    if (grade > max_grade) return std::nullopt;
    strain += squared(grade / std::max(max_grade, 1e-6));
  }
  // The mean of the four squared ratios, times three: a stretch that climbs at exactly the limit
  // in every quarter gives 4 * 0.25 * 3 = 3.
  return strain * 0.25 * 3.0;
}

double slope_term(const Profile& slopes) {
  // Level ground has a toll of 1, and a slope of 0.1 has 0.8 + 1.8 + 1 = 3.6.
  const auto toll = [&](std::size_t point) { return 8.0 * slopes[point] + 180.0 * squared(slopes[point]) + 1.0; };
  return std::min((toll(1) + toll(0) + toll(2) + toll(3) + toll(4)) / 5.0, max_slope_term);
}

}  // namespace

AlignmentPolicy road_alignment_policy(const PlanetCountryRegistry& countries, std::uint8_t road_class,
                                      PlanetSettlementId settlement) {
  const PlanetCountryRecord* country = countries.country_holding(settlement);
  if (!country) return {};

  const RoadDoctrine& doctrine = country->road_doctrine;
  double weighted = 0.0;
  double weights = 0.0;
  for (const AlignmentStyle& style : doctrine.styles) {
    weighted += style.weight * style.terrain_weight;
    weights += style.weight;
  }
  // The epsilon covers a doctrine without styles, whose terrain weight then comes out as 0.
  return {doctrine.standard(road_class).max_grade * doctrine.grade_factor,
          weighted / std::max(weights, epsilon<double>)};
}

AlignmentPolicy joint_policy(const AlignmentPolicy& first, const AlignmentPolicy& second) {
  // The stricter grade wins, while the terrain weights are averaged: 0.08 and 0.6 with 0.05 and
  // 0.8 give 0.05 and 0.7.
  return {std::max(min_number(first.max_grade, second.max_grade), gentlest_grade_limit),
          unit_clamp((first.terrain_weight + second.terrain_weight) * 0.5)};
}

std::optional<CorridorNode> corridor_node_at(const planet::GeodeticCoord& position) {
  const glm::dvec3 direction = position.direction();
  const std::optional<double> elevation_m = dry_elevation_m(direction);
  const std::optional<double> slope = elevation_m ? passable_slope(direction) : std::nullopt;
  if (!slope) return std::nullopt;
  return CorridorNode{position, *elevation_m, *slope};
}

std::optional<double> road_alignment_edge_cost(const CorridorNode& from, const CorridorNode& to,
                                               const AlignmentPolicy& policy, double budget) {
  const GreatArc arc(from.position, to.position);
  std::array<glm::dvec3, 5> directions;
  Profile elevations_m{from.elevation_m, 0.0, 0.0, 0.0, to.elevation_m};
  for (const int quarter : {1, 2, 3}) {
    directions[quarter] = arc.at(0.25 * quarter).direction();
    const std::optional<double> elevation_m = dry_elevation_m(directions[quarter]);
    if (!elevation_m) return std::nullopt;
    elevations_m[quarter] = *elevation_m;
  }

  const double length_m = distance_m(from.position, to.position);
  const std::optional<double> grades = grade_term(elevations_m, length_m, policy.max_grade);
  if (!grades) return std::nullopt;

  // Slopes not yet sampled count as level, so the cost only grows.
  Profile slopes{from.slope, 0.0, 0.0, 0.0, to.slope};
  // With no grade and no slope this is 2 + 1.5 * terrain_weight per metre, the same as
  // least_cost_per_m(). The two must change together, or that bound no longer holds for the path
  // search.
  const auto cost = [&] { return length_m * (*grades + (slope_term(slopes) + (1.5 * policy.terrain_weight + 1.0))); };
  for (const int quarter : {1, 2, 3}) {
    // The budget is tested before each sample but not after the last, so the returned cost can
    // still exceed it and the caller has to compare.
    const std::optional<double> slope = cost() <= budget ? passable_slope(directions[quarter]) : std::nullopt;
    if (!slope) return std::nullopt;
    slopes[quarter] = *slope;
  }
  return cost();
}

}  // namespace engine::worldgen::transport
