#pragma once

#include <cstdint>
#include <optional>
#include <vector>

#include "systems/topology.hpp"
#include "vehicle/buoyancy.hpp"
#include "vehicle/fittings.hpp"
#include "vehicle/joint.hpp"
#include "vehicle/reservoir_definition.hpp"
#include "vehicle/rigid_body.hpp"

namespace engine::vehicle {

/// Blocks that move as one body.
struct RigidCluster {
  std::uint32_t id = 0;                           ///< the body's number
  std::vector<Cell> blocks;                       ///< sorted anchors of its rigid blocks and its reservoir volumes
  parts::EngineeringSummary engineering;          ///< of its rigid blocks alone
  std::vector<AttachedMassSample> attached_mass;  ///< its reservoir volumes, and half of each of its joints
};

/// Why a design cannot be spawned.
struct AssemblyDiagnostic {
  enum class Problem {
    JointWithoutFirstBody,
    JointWithoutSecondBody,
    JointWithinOneBody,
    UnattachedReservoirCell,
    UnattachedReservoirInterface
  };

  Problem problem;
  Cell cell;
  std::optional<parts::BlockKind> kind;  ///< of a joint
};

/// Everything about a vehicle that its design settles. The lists are in the order of their blocks' anchors.
struct VehicleAssemblyGraph {
  /// Never fails: what is wrong with the design ends up in `diagnostics`.
  static VehicleAssemblyGraph derive(const parts::VehicleGrid& grid);

  /// None for an empty cell and for a joint's.
  std::optional<std::uint32_t> body_at(const Cell& cell) const { return body_by_cell.find(cell); }

  /// Null unless a joint that holds two bodies is anchored there.
  const AssemblyConstraint* constraint_at(const Cell& anchor) const;

  std::vector<RigidCluster> clusters;
  std::vector<AssemblyConstraint> constraints;
  std::vector<WheelDefinition> wheels;
  std::vector<PropulsorDefinition> propulsors;
  std::vector<ControlSurfaceDefinition> surfaces;
  systems::VehicleSystems systems;
  BuoyancyDefinition buoyancy;
  std::vector<ReservoirDefinition> reservoirs;
  std::vector<AssemblyDiagnostic> diagnostics;
  BlockLayout layout;
  parts::CellIndex body_by_cell;
  std::uint64_t grid_revision = 0;
};

/// In a list that is sorted by an anchor, the entry of a block; null if it has none.
template <class Entry>
const Entry* find_by_anchor(const std::vector<Entry>& entries, Cell Entry::*anchor_of, const Cell& anchor) {
  const auto found = std::ranges::lower_bound(entries, anchor, parts::CellOrder(), anchor_of);
  return found != entries.end() && (*found).*anchor_of == anchor ? &*found : nullptr;
}

}  // namespace engine::vehicle
