/*
 * Works out which cells a block covers from its anchor, its part's size and its rotation.
 * Footprint does the geometry and is made only if the far corner fits the coordinate range;
 * PlacedBlock wraps it and falls back to a plain answer where there is no footprint.
 */
#include "parts/placed_block.hpp"

namespace engine::parts {

std::optional<Footprint> Footprint::of(const Cell& anchor, const PartDefinition& part, std::uint8_t rotation) {
  Footprint footprint;
  footprint.anchor_ = anchor;
  footprint.size_ = Cell(part.size_cells);
  footprint.orientation_ = &rotation_basis(rotation);
  // A part of 2x1x3 cells at (5, 0, 0) has the local far corner (1, 0, 2). Unturned, that lands on
  // (6, 0, 2); with rotation 1 it lands on (3, 0, 1), below the anchor in x, hence the min and
  // max.
  const std::optional<Cell> far_corner = checked_add(anchor, *footprint.orientation_ * (footprint.size_ - 1));
  if (!far_corner) return std::nullopt;
  footprint.bounds_ = {glm::min(anchor, *far_corner), glm::max(anchor, *far_corner)};
  return footprint;
}

glm::vec3 Footprint::centroid() const {
  glm::vec3 sum;
  for_each_cell([&](const Cell& cell) { sum += glm::vec3(cell); });
  return sum / static_cast<float>(cell_count());
}

Cell Footprint::boundary_cell(const Cell& direction) const {
  const glm::vec3 center = centroid();
  const glm::vec3 axis(direction);
  const auto rank = [&](const Cell& cell) {
    // Unsigned products wrap, where signed ones could overflow with undefined behavior.
    const glm::uvec3 wrapping_products = glm::uvec3(cell) * glm::uvec3(direction);
    const auto reach = static_cast<std::int32_t>(wrapping_products.x + wrapping_products.y + wrapping_products.z);
    const glm::vec3 offset = glm::vec3(cell) - center;
    // The farthest cell along the direction wins, then the one nearest to the line through the
    // centroid. The projection needs a direction of length 1.
    return std::pair(reach, -total_order_key(length_squared(offset - glm::dot(offset, axis) * axis)));
  };

  Cell best = anchor_;
  for_each_cell([&](const Cell& cell) {
    // Among equals, the cell visited last wins.
    if (rank(cell) >= rank(best)) best = cell;
  });
  return best;
}

std::vector<Cell> PlacedBlock::occupied_cells() const {
  return checked_footprint_cells(coord, kind, rotation).value_or(std::vector<Cell>{});
}

Cell PlacedBlock::dimensions_cells() const {
  const std::optional<Footprint> covered = footprint();
  return covered ? covered->dimensions_cells() : Cell(1);
}

Cell PlacedBlock::boundary_cell(const Cell& direction) const {
  const std::optional<Footprint> covered = footprint();
  return covered ? covered->boundary_cell(direction) : coord;
}

Cell PlacedBlock::cell_beyond(const Cell& face_normal) const {
  const Cell boundary = boundary_cell(face_normal);
  // At the edge of the coordinate range, the block's own boundary cell comes back.
  return checked_add(boundary, face_normal).value_or(boundary);
}

std::optional<std::vector<Cell>> checked_footprint_cells(const Cell& coord, BlockKind kind, std::uint8_t rotation) {
  return Footprint::of(coord, kind.definition(), rotation).transform([](const Footprint& footprint) {
    std::vector<Cell> cells;
    cells.reserve(footprint.cell_count());
    footprint.for_each_cell([&](const Cell& cell) { cells.push_back(cell); });
    return cells;
  });
}

}  // namespace engine::parts
