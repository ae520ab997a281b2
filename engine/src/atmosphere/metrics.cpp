/*
 * Turns a square, row-by-row grid of cells into per-column arrays and a list of shared sides, and
 * checks such a set before it is relied on. The edge order that construction produces is the order
 * that validation demands.
 */
#include "atmosphere/metrics.hpp"

#include <algorithm>
#include <utility>

namespace engine::atmosphere {
namespace {

AtmosphereEdge edge_between(const RegionalAtmosphereTopology& topology, std::size_t cell_a, std::size_t cell_b) {
  const AtmosphereCellGeometry& from = topology.cells[cell_a];
  const AtmosphereCellGeometry& to = topology.cells[cell_b];
  // Local x serves as east and local z as north. The two cells must lie apart, since the offset is
  // divided by its length.
  const glm::dvec2 offset_m(to.local_x_m - from.local_x_m, to.local_z_m - from.local_z_m);
  const glm::dvec2 normal = offset_m / glm::length(offset_m);
  return {.cell_a = cell_a,
          .cell_b = cell_b,
          .center_distance_m = topology.cell_size_m,
          .face_length_m = topology.cell_size_m,
          .normal_ab = normal,
          .normal_ba = -normal};
}

Result<> validate_edges(const std::vector<AtmosphereEdge>& edges, std::size_t columns) {
  const AtmosphereEdge* previous = nullptr;
  for (const AtmosphereEdge& edge : edges) {
    if (edge.cell_a >= edge.cell_b || edge.cell_b >= columns) {
      return failure("atmosphere edges must use canonical in-range cell ordering");
    }
    // Pairs compare by `cell_a` first and then by `cell_b`, so (0, 1), (0, 3), (1, 2) passes,
    // while a repeated pair fails.
    if (previous && std::pair(edge.cell_a, edge.cell_b) <= std::pair(previous->cell_a, previous->cell_b)) {
      return failure("atmosphere edges must be strictly sorted and unique");
    }
    if (edge.center_distance_m <= 0.0 || edge.face_length_m <= 0.0) {
      return failure("atmosphere edge dimensions must be positive");
    }
    previous = &edge;
  }
  return {};
}

}  // namespace

AtmosphereGridMetrics AtmosphereGridMetrics::from_topology(const RegionalAtmosphereTopology& topology) {
  const std::size_t columns = topology.cells.size();
  const std::size_t side = topology.side;
  AtmosphereGridMetrics metrics;
  metrics.surface_elevation_m.resize(columns);
  // Each of the `side` rows has `side - 1` inner sides, and so has each column of the square: a
  // side of 3 gives 12 edges.
  metrics.edges.reserve(2 * side * (side - 1));
  for (std::size_t column = 0; column < columns; ++column) {
    metrics.cell_area_m2.push_back(topology.cells[column].area_m2);
    metrics.cell_latitude_rad.push_back(topology.cells[column].latitude_rad);
    // Each edge is added once, from its smaller index. The neighbour in the row goes before the
    // one in the next row, which keeps the list sorted.
    if (column % side + 1 < side) metrics.edges.push_back(edge_between(topology, column, column + 1));
    if (column + side < columns) metrics.edges.push_back(edge_between(topology, column, column + side));
  }
  return metrics;
}

Result<> AtmosphereGridMetrics::validate() const {
  // An empty grid fails, but a single column without edges passes.
  const std::size_t columns = cell_area_m2.size();
  if (columns == 0 || cell_latitude_rad.size() != columns || surface_elevation_m.size() != columns) {
    return failure("atmosphere metric cell arrays disagree");
  }
  if (!std::ranges::all_of(cell_area_m2, [](double area_m2) { return std::isfinite(area_m2) && area_m2 > 0.0; })) {
    return failure("atmosphere cell area must be finite and positive");
  }
  if (!std::ranges::all_of(surface_elevation_m, [](double elevation_m) { return std::isfinite(elevation_m); })) {
    return failure("atmosphere surface elevation must be finite");
  }
  return validate_edges(edges, columns);
}

}  // namespace engine::atmosphere
