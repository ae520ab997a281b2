#pragma once

#include <cstdint>
#include <vector>

#include "parts/grid.hpp"
#include "parts/ports.hpp"
#include "systems/diagnostics.hpp"
#include "systems/logic_network.hpp"

namespace engine::systems {

/// Pipe cells that touch face to face, and the ports that open onto them. It may carry matter or shaft power.
struct PipeNetwork {
  std::uint32_t index = 0;
  std::vector<parts::Cell> cells;           ///< ascending
  std::vector<parts::TransportPort> ports;  ///< by block, then name, then face

  bool operator==(const PipeNetwork&) const = default;
};

constexpr auto schema_of(schema::Of<PipeNetwork>) {
  using Self = PipeNetwork;
  return schema::record("PipeNetwork", QM_FIELD(index), QM_FIELD(cells), QM_FIELD(ports));
}

/// The plumbing and wiring of a design. Every order in it follows from the design alone.
struct VehicleSystems {
  std::vector<PipeNetwork> pipe_networks;  ///< by their smallest cell
  LogicNetwork logic_network;
  std::vector<SystemDiagnostic> diagnostics;  ///< by their text

  /// Never fails: whatever is wrong becomes a diagnostic.
  static VehicleSystems derive(const parts::VehicleGrid& grid);
};

}  // namespace engine::systems
