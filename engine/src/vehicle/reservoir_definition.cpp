/*
 * Works out from a vehicle's blocks which reservoirs it has. Reservoir cells that share faces
 * become one reservoir, which is assigned to a body found among its neighbours; groups without a
 * body are reported as unattached. Ports, hoppers and open tops are then attached as interfaces.
 * All reservoirs have to exist before that step, as it looks them up by cell.
 */
#include "vehicle/reservoir_definition.hpp"

namespace engine::vehicle {
namespace {

using parts::Adapter;

const Cell up(0, 1, 0);

/// The reservoir volumes in groups that share faces, each group sorted, and the groups by their first cell.
std::vector<std::vector<Cell>> volume_groups(const BlockLayout& layout) {
  std::vector<Cell> volumes;
  for (const ResolvedBlock& block : layout.blocks()) {
    if (block.part->adapter == Adapter::ReservoirVolume)
      block.cells.for_each_cell([&](const Cell& cell) { volumes.push_back(cell); });
  }
  std::ranges::sort(volumes, parts::CellOrder());

  // Cells leave this set as the search reaches them, so each lands in one group. A later seed that
  // was already taken yields an empty group, which is dropped.
  parts::CellSet ungrouped(volumes.begin(), volumes.end());
  std::vector<std::vector<Cell>> groups;
  for (const Cell& seed : volumes) {
    std::vector<Cell> group = connected_cells(seed, [&](const Cell& cell) { return ungrouped.erase(cell) > 0; });
    std::ranges::sort(group, parts::CellOrder());
    if (!group.empty()) groups.push_back(std::move(group));
  }
  return groups;
}

// A neighbour that touches several of the cells is listed once for each, so it counts by its
// contact faces.
std::optional<std::uint32_t> body_around(std::span<const Cell> cells, const parts::CellIndex& body_by_cell) {
  std::vector<Cell> neighbours;
  for (const Cell& cell : cells)
    parts::for_each_neighbour(cell, [&](const Cell& neighbour) { neighbours.push_back(neighbour); });
  return majority_body(neighbours, body_by_cell);
}

ReservoirDefinition define_reservoir(std::size_t id, std::uint32_t body, std::vector<Cell> cells) {
  // Taken before the cells are moved away below. Ten cells hold 10 * 0.12 = 1.2 m3. The list must
  // not be empty, as the centre is divided by its size.
  const auto count = static_cast<float>(cells.size());
  glm::vec3 sum_m;
  for (const Cell& cell : cells) sum_m += parts::cell_center_m(cell);
  return {.id = static_cast<std::uint32_t>(id),
          .body = body,
          .cells = std::move(cells),
          .capacity_m3 = count * reservoir_cell_capacity_m3,
          .center_assembly = sum_m / count};
}

/// A port feeds the cell behind it, and a hopper the cell below it however it is turned.
void attach_ports_and_hoppers(ReservoirDerivation& derived, const parts::VehicleGrid& grid, const BlockLayout& layout) {
  // Holds pointers into `derived.reservoirs`, which must not grow while the map is in use.
  parts::CellMap<ReservoirDefinition*> reservoir_by_cell;
  for (ReservoirDefinition& reservoir : derived.reservoirs) {
    for (const Cell& cell : reservoir.cells) reservoir_by_cell[cell] = &reservoir;
  }
  for (const parts::PlacedBlock& placed : grid.blocks) {
    const ResolvedBlock* block = layout.anchored_at(placed.coord);
    const bool is_port = block && block->part->adapter == Adapter::ReservoirPort;
    const bool is_hopper = block && block->part->adapter == Adapter::BulkHopper;
    if (!is_port && !is_hopper) continue;
    // A port looks against its own axis, while a hopper ignores its axis and looks straight down.
    if (ReservoirDefinition** fed = find_value(reservoir_by_cell, block->cell_beyond(is_port ? -block->axis() : -up))) {
      (*fed)->interfaces.push_back(
          {block->coord, is_port ? ReservoirInterfaceKind::FluidPort : ReservoirInterfaceKind::BulkHopper});
    } else {
      derived.unattached_interfaces.push_back(block->coord);
    }
  }
}

// Each uncovered cell adds an interface of its own. A cell whose upper neighbour would lie outside
// the coordinate range counts as open, while any block above closes it, even another reservoir
// volume.
void add_open_tops(ReservoirDefinition& reservoir, const BlockLayout& layout) {
  for (const Cell& cell : reservoir.cells) {
    const std::optional<Cell> above = parts::checked_add(cell, up);
    if (!above || !layout.covering(*above)) reservoir.interfaces.push_back({cell, ReservoirInterfaceKind::OpenTop});
  }
}

}  // namespace

ReservoirDerivation derive_reservoirs(const parts::VehicleGrid& grid, const BlockLayout& layout,
                                      const parts::CellIndex& body_by_cell) {
  ReservoirDerivation derived;
  for (std::vector<Cell>& cells : volume_groups(layout)) {
    if (const std::optional<std::uint32_t> body = body_around(cells, body_by_cell)) {
      // The id is the index in the list. Groups without a body use up no id, so the two stay
      // equal.
      derived.reservoirs.push_back(define_reservoir(derived.reservoirs.size(), *body, std::move(cells)));
    } else {
      derived.unattached_cells.insert(derived.unattached_cells.end(), cells.begin(), cells.end());
    }
  }
  attach_ports_and_hoppers(derived, grid, layout);
  for (ReservoirDefinition& reservoir : derived.reservoirs) add_open_tops(reservoir, layout);
  return derived;
}

}  // namespace engine::vehicle
