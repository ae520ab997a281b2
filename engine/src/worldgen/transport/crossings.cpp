/*
 * Finds where roads cross. Road polylines are cut into segments and sorted by midpoint into a cube
 * grid; each occupied cell is then compared with itself and its later neighbours, so no pair of
 * cells is examined twice. Within a cell the segments of one road form a run, whose box rejects
 * distant pairs before the exact great-circle test. Two roads can meet in several cells, so the
 * gathered crossings are sorted by id and cut down to one for each id.
 */
#include "worldgen/transport/crossings.hpp"

#include <algorithm>

#include "support/pool.hpp"
#include "worldgen/hashing.hpp"
#include "worldgen/sphere.hpp"
#include "worldgen/transport/cube_grid.hpp"

namespace engine::worldgen::transport {
namespace {

// A cell is 2 / 64 = 0.03125 wide on the unit sphere's axes. Only adjacent cells are compared, so
// segments have to be short against that width for their crossings to be found.
constexpr int cells_per_axis = 64;
constexpr double arc_tolerance_rad = 1e-7;
constexpr double end_clearance_rad = 1e-8;

/// One straight piece of a road, as unit directions.
struct Segment {
  // Points into the caller's links, which must outlive the grid.
  const PlanetTransportLink* link;
  glm::dvec3 start;
  glm::dvec3 end;
};

/// The consecutive segments of one road within a cell. Whole runs are far enough apart to be passed over together.
struct Run {
  // A view into one cell's vector in the grid, so the grid must not change while runs are in use.
  std::span<const Segment> segments;
  glm::dvec3 min;
  glm::dvec3 max;

  const PlanetTransportLink& link() const { return *segments.front().link; }
};

using Crossings = std::vector<PlanetTransportCrossing>;

/// Between the ends, and not at either.
bool on_arc(const Segment& segment, const glm::dvec3& point) {
  // A point on the arc splits its angle into two parts that add up to the whole: 0.0004 + 0.0006
  // for an arc of 0.001. Beside or beyond the arc the sum is larger.
  const double from_start_rad = angle_between_rad(segment.start, point);
  const double from_end_rad = angle_between_rad(segment.end, point);
  return std::abs(from_start_rad + from_end_rad - angle_between_rad(segment.start, segment.end)) < arc_tolerance_rad &&
         from_start_rad > end_clearance_rad && from_end_rad > end_clearance_rad;
}

/// How far a point that `on_arc` accepts can lie from the segment's start, with room to spare.
double reach_of(const Segment& segment) {
  return 1.5 * glm::distance(segment.start, segment.end) + 10 * arc_tolerance_rad;
}

std::optional<glm::dvec3> intersection(const Segment& a, const Segment& b) {
  // A shared point lies within reach of both starts, so starts further apart than both reaches
  // together rule one out cheaply.
  if (glm::distance(a.start, b.start) > reach_of(a) + reach_of(b)) return std::nullopt;
  // The inner products are the normals of the two great-circle planes. The planes meet in a line
  // perpendicular to both normals, which leaves the sphere at `axis` and at the point opposite, so
  // both are tried. On one common great circle the normals are parallel and give no axis.
  const auto axis = try_normalize(glm::cross(glm::cross(a.start, a.end), glm::cross(b.start, b.end)));
  if (!axis) return std::nullopt;
  for (const glm::dvec3& point : {*axis, -*axis}) {
    if (on_arc(a, point) && on_arc(b, point)) return point;
  }
  return std::nullopt;
}

bool share_a_settlement(const PlanetTransportLink& a, const PlanetTransportLink& b) {
  return a.settlement_a == b.settlement_a || a.settlement_a == b.settlement_b || a.settlement_b == b.settlement_a ||
         a.settlement_b == b.settlement_b;
}

std::optional<PlanetTransportCrossing> crossing_for_segment_pair(std::uint64_t seed, const Segment& a,
                                                                 const Segment& b) {
  const std::optional<glm::dvec3> point = intersection(a, b);
  if (!point) return std::nullopt;
  const auto [lower, higher] = std::minmax(a.link->id, b.link->id);
  // XOR ignores the order of the two roads, so every cell that finds this pair derives the same
  // id. The removal of duplicates relies on that.
  const std::uint64_t both = lower.value ^ higher.value;
  return PlanetTransportCrossing{.id = {mix64(seed ^ both)},
                                 .link_a = lower,
                                 .link_b = higher,
                                 .position = geodetic_of(*point),
                                 .structure_kind = static_cast<std::uint8_t>(mix64(both) % 2)};
}

std::vector<Run> runs_of(std::span<const Segment> segments) {
  std::vector<Run> runs;
  for (const Segment& segment : segments) {
    // Links are added to the grid one after another, so a road that leaves the cell and comes back
    // still forms a single run here. A new run starts empty and is extended just below.
    if (runs.empty() || &runs.back().link() != segment.link)
      runs.push_back({{&segment, 0}, segment.start, segment.start});
    Run& run = runs.back();
    run.segments = {run.segments.data(), run.segments.size() + 1};
    // The box covers every point that `on_arc` could accept, not just the ends, so roads whose
    // boxes are apart cannot cross.
    run.min = glm::min(run.min, segment.start - reach_of(segment));
    run.max = glm::max(run.max, segment.start + reach_of(segment));
  }
  return runs;
}

/// The first place along `a` where it crosses `b`.
std::optional<PlanetTransportCrossing> first_crossing(std::uint64_t seed, const Run& a, const Run& b) {
  const bool are_apart = glm::any(glm::greaterThan(a.min, b.max)) || glm::any(glm::greaterThan(b.min, a.max));
  if (are_apart || share_a_settlement(a.link(), b.link())) return std::nullopt;
  for (const Segment& along_a : a.segments) {
    for (const Segment& along_b : b.segments) {
      if (const auto crossing = crossing_for_segment_pair(seed, along_a, along_b)) return crossing;
    }
  }
  return std::nullopt;
}

CubeGrid<Segment> bucket_segments(std::span<const PlanetTransportLink> links) {
  CubeGrid<Segment> grid(cells_per_axis);
  for (const PlanetTransportLink& link : links) {
    if (link.mode != PlanetTransportMode::Road) continue;
    // Starts at the second point, so a polyline with fewer than two points adds nothing.
    for (std::size_t point = 1; point < link.polyline.size(); ++point) {
      const Segment segment{&link, link.polyline[point - 1].direction(), link.polyline[point].direction()};
      grid.add(glm::normalize(segment.start + segment.end), segment);
    }
  }
  return grid;
}

/// Those within the cell, then those with each later cell next to it.
Crossings crossings_from(std::uint64_t seed, const CubeGrid<Segment>& grid, const CubeCell& own_cell) {
  const std::vector<Run> own = runs_of(grid.cells().at(own_cell));
  Crossings crossings;
  grid.for_each_around(own_cell, 1, [&](const CubeCell& cell, const std::vector<Segment>& segments) {
    // Cells compare lexicographically. The earlier cell of two neighbours handles the pair, and
    // the later one skips it.
    if (cell < own_cell) return;
    const std::vector<Run> others = runs_of(segments);
    for (std::size_t first = 0; first < own.size(); ++first) {
      // Within its own cell a run meets only those after it: three runs give the pairs 0-1, 0-2
      // and 1-2.
      for (std::size_t second = cell == own_cell ? first + 1 : 0; second < others.size(); ++second) {
        if (const auto crossing = first_crossing(seed, own[first], others[second])) crossings.push_back(*crossing);
      }
    }
  });
  return crossings;
}

}  // namespace

Crossings explicit_crossings(std::uint64_t seed, std::span<const PlanetTransportLink> links) {
  const CubeGrid<Segment> grid = bucket_segments(links);
  std::vector<CubeCell> cells;
  for (const auto& [cell, segments] : grid.cells()) cells.push_back(cell);

  Crossings crossings;
  const auto search_cell = [&](std::size_t index) { return crossings_from(seed, grid, cells[index]); };
  for (const Crossings& found : pool::map(cells.size(), search_cell)) {
    crossings.insert(crossings.end(), found.begin(), found.end());
  }
  // The sort is stable and `unique` keeps the first of equal ids, so the crossing gathered
  // earliest is the one that stays.
  std::ranges::stable_sort(crossings, {}, &PlanetTransportCrossing::id);
  crossings.erase(std::ranges::unique(crossings, {}, &PlanetTransportCrossing::id).begin(), crossings.end());
  return crossings;
}

}  // namespace engine::worldgen::transport
