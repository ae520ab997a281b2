#pragma once

#include <cstdint>
#include <vector>

#include "support/schema.hpp"
#include "vehicle/block_layout.hpp"

namespace engine::vehicle {

/// A little less than the cell itself: the rest is wall.
inline constexpr float reservoir_cell_capacity_m3 = 0.12f;

enum class ReservoirInterfaceKind { FluidPort, BulkHopper, OpenTop };

constexpr auto schema_of(schema::Of<ReservoirInterfaceKind>) {
  return schema::enumeration("FluidPort", "BulkHopper", "OpenTop");
}

/// A way into a reservoir.
struct ReservoirInterface {
  Cell block_coord;  ///< the anchor of the port or the hopper; for an open top, the reservoir's own cell
  ReservoirInterfaceKind kind = ReservoirInterfaceKind::FluidPort;

  bool operator==(const ReservoirInterface&) const = default;
};

constexpr auto schema_of(schema::Of<ReservoirInterface>) {
  using Self = ReservoirInterface;
  return schema::record("ReservoirInterface", QM_FIELD(block_coord), QM_FIELD(kind));
}

/// A tank or a hold that a player has built from reservoir volumes.
struct ReservoirDefinition {
  std::uint32_t id = 0;
  std::uint32_t body = 0;
  std::vector<Cell> cells;  ///< sorted
  float capacity_m3 = 0.0f;
  glm::vec3 center_assembly;
  std::vector<ReservoirInterface> interfaces;  ///< ports and hoppers in the grid's order, then open tops

  std::size_t count_of(ReservoirInterfaceKind kind) const {
    return std::ranges::count(interfaces, kind, &ReservoirInterface::kind);
  }

  bool operator==(const ReservoirDefinition&) const = default;
};

constexpr auto schema_of(schema::Of<ReservoirDefinition>) {
  using Self = ReservoirDefinition;
  return schema::record("ReservoirDefinition", QM_FIELD(id), QM_FIELD(body), QM_FIELD(cells), QM_FIELD(capacity_m3),
                        QM_FIELD(center_assembly), QM_FIELD(interfaces));
}

struct ReservoirDerivation {
  std::vector<ReservoirDefinition> reservoirs;
  std::vector<Cell> unattached_cells;       ///< volumes that touch no body
  std::vector<Cell> unattached_interfaces;  ///< ports and hoppers that feed no reservoir
};

/// `body_by_cell` holds the rigid blocks alone.
ReservoirDerivation derive_reservoirs(const parts::VehicleGrid& grid, const BlockLayout& layout,
                                      const parts::CellIndex& body_by_cell);

}  // namespace engine::vehicle
