/*
 * Decides whether a design holds together. Each block becomes a piece with its footprint and
 * adapter, and a cell index tells which piece or role a cell has. One flood runs from piece to
 * piece over shared faces, and another carries support through reservoir cells. `is_connected`
 * runs the first on all pieces and, if there are reservoirs, then the second, and then the first
 * again without them.
 */
#include <algorithm>
#include <functional>

#include "parts/cell_index.hpp"
#include "parts/grid.hpp"

namespace engine::parts {
namespace {

/// A block, with what the catalog has to say about it looked up once.
struct Piece {
  Footprint footprint;
  Adapter adapter;

  bool is_reservoir() const { return adapter == Adapter::ReservoirVolume; }
  // Joints are neither reservoirs nor rigid, so they connect pieces but give a reservoir no
  // support.
  bool is_rigid() const { return !is_reservoir() && !is_joint(adapter); }
};

// Overwrites what the cells held before, so the piece claimed last owns a shared cell.
void claim(const Piece& piece, std::uint32_t number, CellIndex& owners) {
  piece.footprint.for_each_cell([&](const Cell& cell) { owners.set(cell, number); });
}

/// Whether a flood from the first piece, face to face, reaches every other.
bool connected_indices(const std::vector<Piece>& pieces, const CellBounds& bounds) {
  CellIndex owners(bounds);
  for (std::uint32_t index = 0; index < pieces.size(); ++index) claim(pieces[index], index, owners);

  std::vector<bool> visited(pieces.size());
  std::vector<std::uint32_t> group;
  const auto visit = [&](std::optional<std::uint32_t> index) {
    // Empty cells and cells out of bounds have no index. Marking a piece as it joins keeps it from
    // joining twice.
    if (!index || visited[*index]) return;
    visited[*index] = true;
    group.push_back(*index);
  };
  // Needs at least one piece. `is_connected` returns early for an empty grid, and it drops the
  // reservoirs only after they were found to rest on something rigid, which remains.
  visit(0);
  // `group` is both the result and the queue. It grows during the loop, hence the index instead of
  // iterators.
  for (std::size_t next = 0; next < group.size(); ++next) {
    pieces[group[next]].footprint.for_each_cell([&](const Cell& cell) {
      for_each_neighbour(cell, [&](const Cell& neighbour) { visit(owners.find(neighbour)); });
    });
  }
  return group.size() == pieces.size();
}

/// Spreads support from the rigid blocks through the reservoir cells, and sees whether it reaches them all.
bool reservoirs_are_anchored(const std::vector<Piece>& pieces, const CellBounds& bounds) {
  enum Role : std::uint32_t { Rigid, Loose, Unsupported, Supported };
  CellIndex roles(bounds);
  // Backwards, so that of two blocks on one cell the first counts.
  for (auto piece = pieces.rbegin(); piece != pieces.rend(); ++piece) {
    claim(*piece, piece->is_rigid() ? Rigid : Loose, roles);
  }
  std::vector<Cell> reservoir_cells;
  for (const Piece& piece : pieces) {
    if (piece.is_reservoir()) piece.footprint.for_each_cell([&](const Cell& cell) { reservoir_cells.push_back(cell); });
  }
  // Comes after the claims, so a cell that a reservoir shares with another block counts as
  // reservoir and not as rigid.
  for (const Cell& cell : reservoir_cells) roles.set(cell, Unsupported);

  std::vector<Cell> supported;
  const auto support = [&](const Cell& cell) {
    if (roles.find(cell) != Unsupported) return;
    roles.set(cell, Supported);
    supported.push_back(cell);
  };
  // Starts with the reservoir cells that touch a rigid one. With a rigid block at x = 0 and
  // reservoir cells at 1, 2 and 3, this supports cell 1, and the loop below goes on to 2 and 3.
  for (const Cell& cell : reservoir_cells) {
    for_each_neighbour(cell, [&](const Cell& neighbour) {
      if (roles.find(neighbour) == Rigid) support(cell);
    });
  }
  // The cell is copied because `support` appends to `supported`, which may move its elements and
  // leave a reference dangling in the middle of the visit.
  for (std::size_t next = 0; next < supported.size(); ++next) for_each_neighbour(Cell(supported[next]), support);
  return std::ranges::all_of(reservoir_cells, [&](const Cell& cell) { return roles.find(cell) == Supported; });
}

}  // namespace

bool VehicleGrid::is_connected() const {
  if (blocks.empty()) return true;

  std::vector<Piece> pieces;
  pieces.reserve(blocks.size());
  CellBounds bounds;
  for (const PlacedBlock& block : blocks) {
    const PartDefinition& part = block.kind.definition();
    const std::optional<Footprint> footprint = Footprint::of(block.coord, part, block.rotation);
    // A block without a footprint has no cells to connect through, so the whole design fails.
    if (!footprint) return false;
    pieces.push_back({*footprint, part.adapter});
    bounds.enclose(footprint->bounds());
  }

  if (!connected_indices(pieces, bounds)) return false;
  if (std::ranges::none_of(pieces, &Piece::is_reservoir)) return true;
  if (!reservoirs_are_anchored(pieces, bounds)) return false;
  std::erase_if(pieces, std::mem_fn(&Piece::is_reservoir));
  // Two rigid blocks joined only by a reservoir between them pass the first flood and fail this
  // one. The old bounds still enclose every piece that is left.
  return connected_indices(pieces, bounds);
}

}  // namespace engine::parts
