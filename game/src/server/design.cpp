/*
 * Works out once what a grid implies: its encoding, summary, seats, sensors, reservoirs and
 * buoyancy volumes. The constructor fills the first two from any grid, but a grid that fails
 * is_derivable keeps empty lists and zero volumes.
 */
#include "server/design.hpp"

#include <algorithm>

#include "parts/blueprint.hpp"

namespace game::server {

// Members initialise in declaration order, so `grid` already owns the blocks when the other two
// read it.
Design::Design(parts::VehicleGrid blocks)
    : grid(std::move(blocks)), encoded_grid(grid), engineering(grid.engineering_summary()) {
  if (!is_derivable(grid)) return;
  for (const parts::PlacedBlock& block : grid.blocks) {
    if (parts::is_seat(block.kind.adapter())) seats.push_back(block.coord);
    if (parts::is_sensor(block.kind.adapter())) sensors.push_back(block);
  }
  vehicle::VehicleAssemblyGraph graph = vehicle::VehicleAssemblyGraph::derive(grid);
  reservoirs = std::move(graph.reservoirs);
  solid_displacement_m3 = graph.buoyancy.solid_displacement_m3;
  enclosed_air_m3 = graph.buoyancy.enclosed_air_m3;
  sealed_compartments = graph.buoyancy.sealed_compartments;
}

bool is_derivable(const parts::VehicleGrid& grid) {
  const parts::CellBounds limit{parts::Cell(-parts::global_grid_reach_cells),
                                parts::Cell(parts::global_grid_reach_cells)};
  return std::ranges::all_of(grid.blocks, [&](const parts::PlacedBlock& block) {
    const std::optional<parts::Footprint> cells = block.footprint();
    // A block without a footprint makes the grid underivable; a grid without blocks passes.
    return cells && limit.contains(cells->bounds().min) && limit.contains(cells->bounds().max);
  });
}

}  // namespace game::server
