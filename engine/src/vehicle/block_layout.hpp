#pragma once

#include <algorithm>
#include <cstdint>
#include <span>
#include <tuple>
#include <vector>

#include "parts/cell_index.hpp"
#include "parts/grid.hpp"

namespace engine::vehicle {

using parts::Cell;

inline constexpr float cell_volume_m3 = 0.125f;

/// A placed block with all that the catalog says about it at hand.
struct ResolvedBlock : parts::PlacedBlock {
  const parts::PartDefinition* part;
  parts::Footprint cells;
  glm::vec3 center_m;

  /// The part's own x axis, which joints, wheels and propulsors work along.
  Cell axis() const { return parts::rotation_basis(rotation) * Cell(1, 0, 0); }

  /// Joints and reservoir volumes are not: they hold nothing together.
  bool is_rigid() const { return !parts::is_joint(part->adapter) && part->adapter != parts::Adapter::ReservoirVolume; }
};

/// The blocks of a grid by anchor and by cell. One without a footprint takes no part in the vehicle.
class BlockLayout {
 public:
  explicit BlockLayout(const parts::VehicleGrid& grid = {});

  /// Sorted by anchor.
  std::span<const ResolvedBlock> blocks() const { return blocks_; }
  const parts::CellBounds& bounds() const { return bounds_; }

  /// Both give null where there is no such block.
  const ResolvedBlock* covering(const Cell& cell) const {
    const std::optional<std::uint32_t> index = block_by_cell_.find(cell);
    return index ? &blocks_[*index] : nullptr;
  }
  const ResolvedBlock* anchored_at(const Cell& cell) const {
    const ResolvedBlock* block = covering(cell);
    return block && block->coord == cell ? block : nullptr;
  }

 private:
  std::vector<ResolvedBlock> blocks_;
  parts::CellBounds bounds_;
  parts::CellIndex block_by_cell_;
};

/// The cells that face-to-face steps reach from the seed, where `claim(cell)` takes each cell at most once.
template <class Claim>
std::vector<Cell> connected_cells(const Cell& seed, Claim claim) {
  std::vector<Cell> cells;
  if (claim(seed)) cells.push_back(seed);
  for (std::size_t next = 0; next < cells.size(); ++next) {
    parts::for_each_neighbour(Cell(cells[next]), [&](const Cell& neighbour) {
      if (claim(neighbour)) cells.push_back(neighbour);
    });
  }
  return cells;
}

/// The body that owns the most of some cells, a cell counting as often as it is listed. The lower number wins a tie.
std::optional<std::uint32_t> majority_body(std::span<const Cell> cells, const parts::CellIndex& body_by_cell);

/// In the order in which they fill: the lowest layer first.
std::vector<Cell> from_the_bottom_up(std::vector<Cell> cells);

}  // namespace engine::vehicle
