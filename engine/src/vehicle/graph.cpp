/*
 * Turns a design's grid into the bodies, joints, fittings and buoyancy that its simulation starts
 * from. Rigid blocks are first flooded into clusters, then reservoirs join those clusters, joints
 * link them, and fittings look up the body they sit on. The passes share `body_by_cell`: the first
 * two fill it and the later ones read it, so their order matters. Flaws in the design are gathered
 * as diagnostics and do not stop the work.
 */
#include "vehicle/graph.hpp"

namespace engine::vehicle {
namespace {

using Problem = AssemblyDiagnostic::Problem;

// Claims all the block's cells, not just its anchor, so a neighbour that touches any part of a
// large block finds its body.
void assign_cells(VehicleAssemblyGraph& graph, const ResolvedBlock& block, std::uint32_t body) {
  block.cells.for_each_cell([&](const Cell& cell) { graph.body_by_cell.set(cell, body); });
}

// A joint passes a share of one half for each of its two bodies, so a 40 kg joint adds 20 kg to
// both, at its own centre and with its full size.
AttachedMassSample mass_of(const ResolvedBlock& block, float share) {
  return {share * block.part->mass_kg, block.center_m, block.cells.size_m()};
}

/// Gives a body every rigid block that hangs together with the seed.
RigidCluster grow_cluster(VehicleAssemblyGraph& graph, const ResolvedBlock& seed, std::uint32_t body) {
  // This list is both the queue of the flood fill and its result.
  std::vector<const ResolvedBlock*> members{&seed};
  assign_cells(graph, seed, body);
  const auto join = [&](const Cell& cell) {
    // A cell that already has a body is passed over. As blocks are claimed before they are queued,
    // none joins twice through several touching cells, and the fill comes to an end.
    const ResolvedBlock* block = graph.body_at(cell) ? nullptr : graph.layout.covering(cell);
    if (!block || !block->is_rigid()) return;
    assign_cells(graph, *block, body);
    members.push_back(block);
  };
  // The list grows while it is walked, hence the index: an iterator would not survive a
  // `push_back` that moves the storage.
  for (std::size_t next = 0; next < members.size(); ++next) {
    members[next]->cells.for_each_cell([&](const Cell& cell) { parts::for_each_neighbour(cell, join); });
  }

  // The layout keeps its blocks sorted, so their addresses are in the order of their anchors.
  std::ranges::sort(members);
  RigidCluster cluster{.id = body};
  std::vector<parts::PlacedBlock> blocks;
  for (const ResolvedBlock* member : members) {
    cluster.blocks.push_back(member->coord);
    blocks.push_back(*member);
  }
  cluster.engineering = parts::EngineeringSummary::of(blocks);
  return cluster;
}

// The first unclaimed rigid block in anchor order seeds the next body. A cluster's id is therefore
// its index in `clusters`, which the later passes use to find it.
void find_clusters(VehicleAssemblyGraph& graph) {
  for (const ResolvedBlock& block : graph.layout.blocks()) {
    if (!block.is_rigid() || graph.body_at(block.coord)) continue;
    graph.clusters.push_back(grow_cluster(graph, block, static_cast<std::uint32_t>(graph.clusters.size())));
  }
}

// Needs the clusters in place, because reservoirs are derived from the bodies that the cells
// already belong to.
void attach_reservoirs(VehicleAssemblyGraph& graph, const parts::VehicleGrid& grid) {
  ReservoirDerivation derived = derive_reservoirs(grid, graph.layout, graph.body_by_cell);
  graph.reservoirs = std::move(derived.reservoirs);
  for (const ReservoirDefinition& reservoir : graph.reservoirs) {
    RigidCluster& cluster = graph.clusters[reservoir.body];
    for (const Cell& cell : reservoir.cells) {
      // Only the cell that anchors a block brings it in, so a volume that spans several cells is
      // weighed once.
      const ResolvedBlock* block = graph.layout.anchored_at(cell);
      if (!block) continue;
      cluster.blocks.push_back(cell);
      cluster.attached_mass.push_back(mass_of(*block, 1.0f));
      // From here on the volume's cells have a body, so a joint can end on a tank.
      assign_cells(graph, *block, reservoir.body);
    }
  }
  for (RigidCluster& cluster : graph.clusters) {
    // The reservoirs' anchors were appended behind the sorted rigid ones. A cluster without
    // attached mass got none and is still in order; joints add their mass only later.
    if (!cluster.attached_mass.empty()) std::ranges::stable_sort(cluster.blocks, parts::CellOrder());
  }

  for (const Cell& cell : derived.unattached_cells)
    graph.diagnostics.push_back({Problem::UnattachedReservoirCell, cell});
  for (const Cell& cell : derived.unattached_interfaces)
    graph.diagnostics.push_back({Problem::UnattachedReservoirInterface, cell});
}

Result<AssemblyConstraint, Problem> define_joint(const VehicleAssemblyGraph& graph, const ResolvedBlock& block,
                                                 const parts::ParameterIndex& settings) {
  // For a one-cell block at x = 3 with its axis along +x, the first body is looked up at x = 2 and
  // the second at x = 4.
  const Cell cell_a = block.cell_beyond(-block.axis()), cell_b = block.cell_beyond(block.axis());
  const std::optional<std::uint32_t> body_a = graph.body_at(cell_a), body_b = graph.body_at(cell_b);
  if (!body_a) return std::unexpected(Problem::JointWithoutFirstBody);
  if (!body_b) return std::unexpected(Problem::JointWithoutSecondBody);
  // Both are set by now, so this compares body numbers. It catches a joint whose two sides are
  // also rigidly connected some other way round.
  if (body_a == body_b) return std::unexpected(Problem::JointWithinOneBody);

  // A spring works between the centres of the two cells beside it, so its anchors start apart.
  // Other joints hold both bodies to one point, the block's centre.
  const bool is_spring = block.part->adapter == parts::Adapter::Spring;
  // The efficiency is kept from 0.01 to 1 because the motor divides by it: a setting of 0 becomes
  // 0.01.
  return AssemblyConstraint{
      .block = block.coord,
      .body_a = *body_a,
      .body_b = *body_b,
      .axis = block.axis(),
      .anchor_a = is_spring ? parts::cell_center_m(cell_a) : block.center_m,
      .anchor_b = is_spring ? parts::cell_center_m(cell_b) : block.center_m,
      .kind = configured_constraint_parameters(block, settings),
      .motor_efficiency = std::clamp(settings.find(block, "motor_efficiency").value_or(1.0f), 0.01f, 1.0f)};
}

// Walking the blocks in anchor order keeps `constraints` sorted. A joint that fails adds no mass
// to either side.
void connect_joints(VehicleAssemblyGraph& graph, const parts::VehicleGrid& grid) {
  const parts::ParameterIndex settings(grid);
  for (const ResolvedBlock& block : graph.layout.blocks()) {
    if (!parts::is_joint(block.part->adapter)) continue;
    if (const auto joint = define_joint(graph, block, settings)) {
      graph.constraints.push_back(*joint);
      graph.clusters[joint->body_a].attached_mass.push_back(mass_of(block, 0.5f));
      graph.clusters[joint->body_b].attached_mass.push_back(mass_of(block, 0.5f));
    } else {
      graph.diagnostics.push_back({joint.error(), block.coord, block.kind});
    }
  }
}

// Blocks without a body, joints among them, are passed over without a diagnostic.
void find_fittings(VehicleAssemblyGraph& graph) {
  for (const ResolvedBlock& block : graph.layout.blocks()) {
    const std::optional<std::uint32_t> body = graph.body_at(block.coord);
    if (!body) continue;
    const parts::Adapter adapter = block.part->adapter;
    if (parts::is_wheel(adapter)) graph.wheels.push_back(WheelDefinition::of(block, *body));
    if (parts::is_propulsor(adapter)) graph.propulsors.push_back(PropulsorDefinition::of(block, *body));
    if (is_control_surface(adapter)) graph.surfaces.push_back(ControlSurfaceDefinition::of(block, *body));
  }
}

}  // namespace

VehicleAssemblyGraph VehicleAssemblyGraph::derive(const parts::VehicleGrid& grid) {
  VehicleAssemblyGraph graph;
  graph.grid_revision = grid.revision;
  graph.systems = systems::VehicleSystems::derive(grid);
  graph.layout = BlockLayout(grid);
  // The index is sized by the layout's bounds, so it has to exist before a cluster can claim
  // cells.
  graph.body_by_cell = parts::CellIndex(graph.layout.bounds());
  find_clusters(graph);
  attach_reservoirs(graph, grid);
  connect_joints(graph, grid);
  find_fittings(graph);
  graph.buoyancy = BuoyancyDefinition::derive(graph.layout, graph.body_by_cell);
  return graph;
}

// A binary search, which relies on the constraints being in anchor order.
const AssemblyConstraint* VehicleAssemblyGraph::constraint_at(const Cell& anchor) const {
  return find_by_anchor(constraints, &AssemblyConstraint::block, anchor);
}

}  // namespace engine::vehicle
