#pragma once

#include <vector>

#include "parts/grid.hpp"
#include "server/persistence/engine_names.hpp"
#include "support/json/encoded.hpp"
#include "vehicle/graph.hpp"

namespace game::server {

/// A grid, with all that the tick asks about it worked out once.
struct Design {
  Design() : Design(parts::VehicleGrid{}) {}
  explicit Design(parts::VehicleGrid blocks);

  parts::VehicleGrid grid;
  json::Encoded<parts::VehicleGrid> encoded_grid;
  parts::EngineeringSummary engineering;
  std::vector<vehicle::ReservoirDefinition> reservoirs;
  std::vector<parts::Cell> seats;
  std::vector<parts::PlacedBlock> sensors;
  float solid_displacement_m3 = 0.0f;
  float enclosed_air_m3 = 0.0f;
  std::uint32_t sealed_compartments = 0;
};

/// Whether the grid is no larger than a blueprint may be. Deriving looks at every cell within a grid's bounds, and
/// those of an edited save can be of any size.
bool is_derivable(const parts::VehicleGrid& grid);

}  // namespace game::server
