#pragma once

#include <cstdint>
#include <vector>

#include "vehicle/block_layout.hpp"

namespace engine::vehicle {

/// A sealed pocket of air inside a hull. It lifts the vehicle until a breach floods it.
struct CompartmentDefinition {
  std::vector<Cell> cells;       ///< sorted
  std::vector<Cell> hull_cells;  ///< those that share a face with it, sorted
  std::uint32_t id = 0;          ///< its place in the vehicle's list
  std::uint32_t body = 0;
  float volume_m3 = 0.0f;
};

/// In the order of their first cells. A pocket whose hull belongs to no body is left out.
std::vector<CompartmentDefinition> find_compartments(const BlockLayout& layout, const parts::CellIndex& body_by_cell);

}  // namespace engine::vehicle
