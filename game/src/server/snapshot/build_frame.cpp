/*
 * Describes one vehicle project for the network, in the coordinates of the region it is seen from.
 * `build_frame_snapshot` fills in what holds for every project, then takes one of two paths: a
 * running vehicle is described from its simulation, and an unspawned one from the figures of its
 * design. Both paths share the helpers for mass and reservoirs, and a single `FrameChange`
 * converts places, directions and rotations alike.
 */
#include "server/snapshot/build_frame.hpp"

namespace game::server {
namespace {

using network::BuildFrameSnapshot;
using vehicle::VehicleAssemblySimulation;

void describe_mass(BuildFrameSnapshot& snapshot, const glm::vec3& centre, const glm::mat3& inertia,
                   const FrameChange& change) {
  // Indexing a glm matrix gives a column, so the tensor is transposed to send its rows.
  const glm::mat3 rows = glm::transpose(change.inertia(inertia));
  snapshot.assembly_center_of_mass_local_m = change.point(centre);
  snapshot.assembly_inertia_tensor_local_kg_m2 = {rows[0], rows[1], rows[2]};
}

// Only what the design fixes. The contents keep their defaults, which is all that an unspawned
// vehicle needs; `reservoir_snapshot` starts from this and adds what is stored.
network::ReservoirStateSnapshot empty_reservoir(const vehicle::ReservoirDefinition& definition) {
  using enum vehicle::ReservoirInterfaceKind;
  return {.id = definition.id,
          .body = definition.body,
          .cell_count = definition.cells.size(),
          .capacity_m3 = definition.capacity_m3,
          .fluid_port_count = definition.count_of(FluidPort),
          .hopper_count = definition.count_of(BulkHopper),
          .open_top_count = definition.count_of(OpenTop)};
}

network::ReservoirStateSnapshot reservoir_snapshot(const vehicle::ReservoirRuntime& reservoir) {
  network::ReservoirStateSnapshot snapshot = empty_reservoir(reservoir.definition);
  snapshot.stored_m3 = reservoir.stored_volume_m3();
  snapshot.stored_mass_kg = reservoir.stored_mass_kg();
  snapshot.substance = reservoir.primary_substance();
  snapshot.contract_ids = reservoir.contract_ids();
  return snapshot;
}

network::PipeStateSnapshot pipe_snapshot(const systems::PipeNetworkRuntime& pipes) {
  // A network without a state still reports its id and stored amount. The other fields keep their
  // defaults.
  if (!pipes.state) return {.id = pipes.network.index, .stored_amount = pipes.stored_amount};
  // These names bind by position, so they depend on the order in which the state declares its
  // members.
  const auto& [domain, effort_flow, content] = *pipes.state;
  return {.id = pipes.network.index,
          .domain = domain,
          .effort = effort_flow.effort,
          .flow = effort_flow.flow,
          .stored_amount = pipes.stored_amount,
          .composition = content.composition,
          .temperature_k = content.temperature_k,
          .contamination = content.contamination,
          .salinity = content.salinity};
}

// Blocks are sent with their cell because the list can be shorter than the grid: one that has
// neither transform is left out, so an index here does not lead to the same block there.
void describe_blocks(BuildFrameSnapshot& snapshot, const VehicleAssemblySimulation& simulation,
                     const FrameChange& change) {
  snapshot.simulated_blocks.reserve(simulation.grid.blocks.size());
  for (const parts::PlacedBlock& block : simulation.grid.blocks) {
    std::optional<vehicle::Pose> pose = simulation.part_world_transform(block.coord);
    // Some blocks have no transform as a part but do have one as a constraint, so that is tried
    // second.
    if (!pose) pose = simulation.constraint_world_transform(block.coord);
    if (pose)
      snapshot.simulated_blocks.push_back({block.coord, change.point(pose->position), change.rotation(pose->rotation)});
  }
}

void describe_device(BuildFrameSnapshot& snapshot, const parts::Cell& coord, const systems::ComponentRuntime& device) {
  // Each kind of device goes into a list of its own, tagged with its cell. The last, generic case
  // ignores all other kinds, so a newly added kind compiles without a word and is missing from the
  // snapshot until it gets a case here.
  match(
      device,
      [&](const systems::Engine& motor) {
        snapshot.engines.push_back({coord, motor.running, motor.rpm, motor.temperature_k, motor.fault});
      },
      [&](const systems::Tank& tank) {
        snapshot.tanks.push_back({coord, tank.substance, tank.stored_m3, tank.capacity_m3});
      },
      [&](const systems::Battery& battery) {
        snapshot.batteries.push_back({coord, battery.stored_j, battery.capacity_j, battery.voltage_v,
                                      battery.maximum_current_a, battery.charging_power_w});
      },
      [&](const systems::ElectricalLoad& load) {
        snapshot.electrical_loads.push_back(
            {coord, load.kind, load.requested_power_w, load.delivered_power_w, load.intensity});
      },
      [](const auto&) {});
}

void describe_systems(BuildFrameSnapshot& snapshot, const systems::SystemsState& state) {
  for (const auto& [coord, device] : state.components) describe_device(snapshot, coord, device);
  snapshot.electrical_diagnostics = state.electrical_diagnostics;
  for (const auto& [key, value] : state.logic.values()) snapshot.logic_values.push_back({key, value});
  for (const systems::PipeNetworkRuntime& pipes : state.pipe_networks)
    snapshot.pipe_networks.push_back(pipe_snapshot(pipes));
}

// Fills the hull's changing figures into a struct that already has the design's. The solid
// displacement and the sealed compartments are left as they were.
void describe_hull(network::BuoyancyStateSnapshot& hull, const VehicleAssemblySimulation& simulation,
                   const FrameChange& change) {
  const vehicle::BuoyancySummary& summary = simulation.buoyancy_summary;
  // Replaces the design's enclosed air with what remains now.
  hull.enclosed_air_m3 = simulation.remaining_enclosed_air_volume_m3();
  hull.flooded_water_m3 = simulation.flooded_water_volume_m3();
  hull.breach_count = simulation.damage.breaches.size();
  hull.damaged_block_count = simulation.damage.damaged_cells.size();
  hull.submerged_volume_m3 = summary.submerged_volume_m3;
  hull.buoyancy_force_n = summary.buoyancy_force_n;
  // A force is only turned, while the centre of buoyancy below is also shifted. Between two frames
  // with the same axes and origins 100 m apart, the force stays the same and the centre moves by
  // 100 m.
  hull.drag_force_local_n = change.direction(summary.drag_force_local_n);
  hull.center_of_buoyancy_local_m = change.point(summary.center_of_buoyancy_local_m);
}

void describe_running(BuildFrameSnapshot& snapshot, const VehicleAssemblySimulation& simulation,
                      const FrameChange& change) {
  // Taken from the simulation and not from the design's engineering summary, which the snapshot
  // carries separately.
  const vehicle::MassProperties mass = simulation.mass_properties();
  describe_mass(snapshot, mass.center_of_mass, mass.inertia_tensor, change);
  describe_blocks(snapshot, simulation, change);
  describe_systems(snapshot, simulation.systems);
  describe_hull(snapshot.buoyancy, simulation, change);
  // Appends to a list that is still empty, as only one of the two paths runs for a snapshot.
  std::ranges::transform(simulation.reservoirs, std::back_inserter(snapshot.reservoirs), reservoir_snapshot);
}

// Leaves the lists of simulated blocks and devices empty, since there is no simulation to read
// them from.
void describe_unspawned(BuildFrameSnapshot& snapshot, const BuildFrame& frame, const FrameChange& change) {
  const parts::EngineeringSummary& engineering = frame.design.engineering;
  glm::mat3 inertia(0.0f);
  // The design gives only the diagonal: 2, 3 and 4 become a matrix with these on its diagonal and
  // zeros elsewhere. A full matrix is needed because turning it into another frame can fill the
  // other entries.
  for (int axis = 0; axis < 3; ++axis) inertia[axis][axis] = engineering.inertia_diagonal[axis];
  // The design's centre of mass is relative to the project's origin, so the origin is added before
  // the change of frame.
  describe_mass(snapshot, frame.origin_m + engineering.center_of_mass, inertia, change);
  std::ranges::transform(frame.design.reservoirs, std::back_inserter(snapshot.reservoirs), empty_reservoir);
}

}  // namespace

BuildFrameSnapshot build_frame_snapshot(const BuildFrame& frame, const SimulationRegion& seen_from, bool selected,
                                        std::uint64_t tick) {
  // Leads from the frame of the vehicle's region to that of the viewer's. The same project seen
  // from two regions can therefore have different coordinates.
  const FrameChange change(frame.region.frame, seen_from.frame);
  // The revision is the tick while the vehicle runs, so it differs from one tick to the next, and
  // 0 while it is unspawned. The buoyancy figures start as the design's, and a running vehicle
  // then overwrites some of them.
  BuildFrameSnapshot snapshot{.id = frame.vehicle_id,
                              .owner_peer_id = frame.owner_peer_id,
                              .project_name = frame.project_name,
                              .selected = selected,
                              .base_id = frame.base_id,
                              .workspace = frame.workspace,
                              .origin_local_m = change.point(frame.origin_m),
                              .grid = frame.design.encoded_grid,
                              .engineering = frame.design.engineering,
                              .active = frame.simulation.has_value(),
                              .simulation_revision = frame.simulation ? tick : 0,
                              .buoyancy = {.solid_displacement_m3 = frame.design.solid_displacement_m3,
                                           .enclosed_air_m3 = frame.design.enclosed_air_m3,
                                           .sealed_compartments = frame.design.sealed_compartments}};
  frame.simulation ? describe_running(snapshot, *frame.simulation, change)
                   : describe_unspawned(snapshot, frame, change);
  return snapshot;
}

}  // namespace game::server
