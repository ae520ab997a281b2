/*
 * Finds the course of a road by searching a lattice between its two ends, then smooths the path
 * and spaces its points evenly. Each reshaped course is checked against the ground again and
 * dropped if it fails, so refinement cannot lose a path that the search has found.
 */
#include "worldgen/transport/corridor.hpp"

#include <algorithm>

#include "worldgen/sphere.hpp"
#include "worldgen/transport/corridor_search.hpp"

namespace engine::worldgen::transport {
namespace {

using planet::GeodeticCoord;

constexpr double longest_road_m = 600'000.0;
constexpr int smoothing_passes = 2;
constexpr double min_point_spacing_m = 0.01;
constexpr double resampling_spacings_m[] = {5'000.0, 2'500.0, 1'250.0};

// Prices each stretch without a budget, so only ground that cannot be built on fails a course, not
// a higher cost.
bool can_be_built(const Polyline& course, const AlignmentPolicy& policy) {
  std::optional<CorridorNode> previous;
  for (const GeodeticCoord& point : course) {
    const std::optional<CorridorNode> node = corridor_node_at(point);
    if (!node || (previous && !road_alignment_edge_cost(*previous, *node, policy))) return false;
    previous = node;
  }
  return true;
}

// Replaces each inner corner by points a quarter of the way in from the ends of its segments. The
// first point stays, and a course of three points becomes one of up to six.
Polyline with_corners_cut(const Polyline& course) {
  Polyline cut{course.front()};
  const auto append = [&](const GeodeticCoord& point) {
    if (distance_m(cut.back(), point) >= min_point_spacing_m) cut.push_back(point);
  };
  for (std::size_t point = 1; point < course.size(); ++point) {
    const GreatArc arc(course[point - 1], course[point]);
    append(arc.at(0.25));
    append(arc.at(0.75));
  }
  append(course.back());
  return cut;
}

Polyline evenly_spaced(const Polyline& course, double spacing_m) {
  const std::vector<double> along_m = distances_along_m(course);
  // Rounding up keeps steps within the spacing: 12 km at 5 km gives three steps of 4 km.
  const double steps = std::max(std::ceil(along_m.back() / spacing_m), 1.0);
  Polyline even{course.front()};
  std::size_t segment = 0;
  for (int step = 1; step < steps; ++step) {
    // Stays short of the full length, so the segment found below always has an end point. It only
    // grows, so the segment never has to move back.
    const double at_m = step * along_m.back() / steps;
    while (at_m > along_m[segment + 1]) ++segment;
    const double segment_m = std::max(along_m[segment + 1] - along_m[segment], 1e-9);
    even.push_back(GreatArc(course[segment], course[segment + 1]).at((at_m - along_m[segment]) / segment_m));
  }
  even.push_back(course.back());
  return even;
}

/// Takes the lattice's corners out of a path, as far as the ground allows.
Polyline refined(Polyline course, const AlignmentPolicy& policy) {
  // Each pass starts from the last course that could be built, and the first failure ends the
  // smoothing.
  for (int pass = 0; pass < smoothing_passes; ++pass) {
    Polyline smoother = with_corners_cut(course);
    if (!can_be_built(smoother, policy)) break;
    course = std::move(smoother);
  }
  // The widest spacing that can be built wins. If none can, the smoothed course is returned with
  // its uneven points.
  for (const double spacing_m : resampling_spacings_m) {
    if (Polyline even = evenly_spaced(course, spacing_m); can_be_built(even, policy)) return even;
  }
  return course;
}

}  // namespace

std::optional<Polyline> terrain_aware_road_corridor(const GeodeticCoord& from, const GeodeticCoord& to,
                                                    const AlignmentPolicy& policy) {
  if (distance_m(from, to) > longest_road_m) return std::nullopt;
  const CorridorLattice lattice(from, to);
  if (!lattice.has_inner_columns()) {
    const Polyline straight{from, to};
    return can_be_built(straight, policy) ? std::optional(straight) : std::nullopt;
  }

  std::optional<Polyline> path = cheapest_path(lattice, policy);
  if (!path) return std::nullopt;
  return refined(*std::move(path), policy);
}

}  // namespace engine::worldgen::transport
