/*
 * Resolves a grid's blocks against the catalog into one sorted list and maps each covered cell to
 * an index in it. The free functions serve work on sets of cells.
 */
#include "vehicle/block_layout.hpp"

#include <map>

namespace engine::vehicle {

BlockLayout::BlockLayout(const parts::VehicleGrid& grid) {
  std::vector<parts::PlacedBlock> sorted = grid.blocks;
  std::ranges::stable_sort(sorted, parts::CellOrder(), &parts::PlacedBlock::coord);
  blocks_.reserve(sorted.size());
  for (const parts::PlacedBlock& block : sorted) {
    const parts::PartDefinition& part = block.kind.definition();
    const std::optional<parts::Footprint> cells = parts::Footprint::of(block.coord, part, block.rotation);
    if (!cells) continue;
    blocks_.push_back({block, &part, *cells, cells->center_m()});
    bounds_.enclose(cells->bounds());
  }

  // Needs the finished bounds and the final positions in the list, hence a second loop.
  block_by_cell_ = parts::CellIndex(bounds_);
  for (std::uint32_t index = 0; index < blocks_.size(); ++index) {
    blocks_[index].cells.for_each_cell([&](const Cell& cell) { block_by_cell_.set(cell, index); });
  }
}

std::optional<std::uint32_t> majority_body(std::span<const Cell> cells, const parts::CellIndex& body_by_cell) {
  std::map<std::uint32_t, std::size_t> votes;
  for (const Cell& cell : cells) {
    if (const std::optional<std::uint32_t> body = body_by_cell.find(cell)) ++votes[*body];
  }
  if (votes.empty()) return std::nullopt;
  // The map runs by rising body number and the first maximum is taken, so three votes each for
  // bodies 2 and 4 give 2.
  return std::ranges::max_element(votes, {}, [](const auto& entry) { return entry.second; })->first;
}

std::vector<Cell> from_the_bottom_up(std::vector<Cell> cells) {
  std::ranges::sort(cells, {}, [](const Cell& cell) { return std::tuple(cell.y, cell.x, cell.z); });
  return cells;
}

}  // namespace engine::vehicle
