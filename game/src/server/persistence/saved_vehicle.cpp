/*
 * Copies a running vehicle into plain save records, and on loading decides whether such records
 * still fit the vehicle that the grid derives to now. Both sides rest on topology_digest: it is
 * stored at capture and compared with the digest of a newly derived graph before the other
 * structure is looked at.
 */
#include "server/persistence/saved_vehicle.hpp"

#include <algorithm>

#include "support/binary.hpp"

namespace game::server::persistence {
namespace {

void write_joint(binary::Writer& out, const vehicle::AssemblyConstraint& joint) {
  // The index of the kind goes ahead of the kind's own numbers, so a hinge and a slider with the
  // same four values still hash differently. Changing the order of these fields or of the
  // alternatives changes the digest, and saves with such joints would then be refused.
  out.write(joint.block, joint.body_a, joint.body_b, joint.axis, joint.anchor_a, joint.anchor_b,
            static_cast<std::uint8_t>(joint.kind.index()));
  match(
      joint.kind, [](const vehicle::Fixed&) {},
      [&](const vehicle::Revolute& hinge) {
        out.write(hinge.minimum_angle_rad, hinge.maximum_angle_rad, hinge.maximum_motor_torque_nm,
                  hinge.motor_speed_rad_s);
      },
      [&](const vehicle::Prismatic& slider) {
        out.write(slider.minimum_offset_m, slider.maximum_offset_m, slider.maximum_motor_force_n,
                  slider.motor_speed_m_s);
      },
      [&](const vehicle::Spring& spring) {
        out.write(spring.rest_length_m, spring.stiffness_n_m, spring.damping_n_s_m);
      });
}

Result<> require_same(bool is_same, std::string_view what) {
  if (!is_same) return failure("saved {} topology differs from the installed packages", what);
  return {};
}

}  // namespace

SavedSimulation capture_simulation(const vehicle::VehicleAssemblySimulation& simulation,
                                   const planet::PlanetLocalFrame& frame) {
  SavedSimulation saved{.topology_digest = topology_digest(simulation.graph),
                        .local_frame = frame,
                        .systems = simulation.systems,
                        .reservoirs = simulation.reservoirs,
                        .damage = simulation.damage,
                        .flooding = simulation.flooding};
  // The initialiser above leaves `bodies` empty. The order of the simulation is kept, as a body is
  // known in the save only by its position in the list.
  for (const vehicle::RigidBodyState& body : simulation.bodies) {
    saved.bodies.push_back({body.position, body.rotation, body.linear_velocity, body.angular_velocity});
  }
  return saved;
}

crypto::Sha256Digest topology_digest(const vehicle::VehicleAssemblyGraph& graph) {
  binary::Writer out;
  // The counts mark where the clusters end and the joints begin, so that different structures
  // cannot run together into the same bytes.
  out.write_count(graph.clusters.size());
  for (const vehicle::RigidCluster& cluster : graph.clusters) out.write(cluster.id, cluster.blocks);
  out.write_count(graph.constraints.size());
  for (const vehicle::AssemblyConstraint& joint : graph.constraints) write_joint(out, joint);
  return crypto::sha256(out.bytes());
}

Result<vehicle::VehicleAssemblySimulation> validate_restore_topology(const SavedSimulation& saved,
                                                                     const parts::VehicleGrid& grid) {
  vehicle::VehicleAssemblyGraph graph = vehicle::VehicleAssemblyGraph::derive(grid);
  // The digest has to be taken before the graph is moved into the simulation below.
  QM_TRY(require_same(saved.topology_digest == topology_digest(graph), "welded-body or constraint"));

  vehicle::VehicleAssemblySimulation fresh(std::move(graph), grid, {});
  constexpr auto definition = &vehicle::ReservoirRuntime::definition;
  constexpr auto compartment = &vehicle::CompartmentFloodState::compartment_id;
  QM_TRY(require_same(saved.bodies.size() == fresh.bodies.size(), "rigid-body"));
  // Reservoirs are compared pairwise in order, so a different count or the same definitions in
  // another order are refused.
  QM_TRY(require_same(std::ranges::equal(saved.reservoirs, fresh.reservoirs, {}, definition, definition), "reservoir"));
  QM_TRY(systems::validate_restore_topology(saved.systems, fresh.systems));
  QM_TRY(require_same(std::ranges::equal(saved.flooding, fresh.flooding, {}, compartment, compartment), "compartment"));
  // The result holds none of the saved amounts; `saved` has only been compared with it.
  return fresh;
}

}  // namespace game::server::persistence
