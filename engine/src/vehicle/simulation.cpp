/*
 * Sets up a running vehicle from its derived graph and keeps the mass of its bodies in step with
 * what they carry. Reservoir contents, flood water and matter in the systems become mass samples
 * per body, which are added to the body's dry mass after each systems tick. Other methods read the
 * bodies' poses to place parts, joints and collision shapes. Reservoirs, compartments and bodies
 * are looked up by id as an index, so their lists have to stay in the graph's order.
 */
#include "vehicle/simulation.hpp"

#include "vehicle/articulation.hpp"

namespace engine::vehicle {
namespace {

RigidBodyState body_at_rest(const RigidCluster& cluster, const glm::vec3& origin) {
  const parts::EngineeringSummary& blocks = cluster.engineering;
  const MassDistribution rigid{max_number(blocks.mass_kg, 0.0f), blocks.center_of_mass, blocks.inertia_diagonal};
  // `position` starts out as the place of the grid's origin, and `set_mass` then moves it to the
  // centre of mass without moving the blocks.
  RigidBodyState body{.cluster_id = cluster.id, .position = origin, .dry = rigid.with(cluster.attached_mass)};
  body.set_mass(body.dry);
  return body;
}

}  // namespace

VehicleAssemblySimulation::VehicleAssemblySimulation(VehicleAssemblyGraph derived, parts::VehicleGrid design,
                                                     const glm::vec3& origin)
    : graph(std::move(derived)),
      grid(std::move(design)),
      colliders(BodyColliders::of(graph)),
      systems(graph.systems, grid) {
  for (const RigidCluster& cluster : graph.clusters) bodies.push_back(body_at_rest(cluster, origin));
  for (const ReservoirDefinition& reservoir : graph.reservoirs) {
    reservoirs.push_back({.definition = reservoir});
    // Sorted once here, because `mass_samples` needs the cells from the bottom up on every
    // refresh.
    reservoir_cells_.push_back(from_the_bottom_up(reservoir.cells));
  }
  for (const CompartmentDefinition& compartment : graph.buoyancy.compartments) {
    flooding.push_back({.compartment_id = compartment.id});
    compartment_cells_.push_back(from_the_bottom_up(compartment.cells));
  }
  // Loading the mass moves the bodies' positions, so the poses are remembered after it.
  refresh_reservoir_mass_properties();
  remember_poses();
}

std::optional<Pose> VehicleAssemblySimulation::part_world_transform(const Cell& anchor) const {
  const ResolvedBlock* block = graph.layout.anchored_at(anchor);
  const std::optional<std::uint32_t> body = graph.body_at(anchor);
  // Both are needed: an anchor can have a block that belongs to no body.
  if (!block || !body) return std::nullopt;
  return Pose{bodies[*body].world(block->center_m), bodies[*body].rotation};
}

std::optional<Pose> VehicleAssemblySimulation::block_world_transform(const Cell& cell) const {
  const std::optional<std::uint32_t> body = graph.body_at(cell);
  if (!body) return std::nullopt;
  return Pose{bodies[*body].world(parts::cell_center_m(cell)), bodies[*body].rotation};
}

std::optional<Pose> VehicleAssemblySimulation::constraint_world_transform(const Cell& anchor) const {
  const AssemblyConstraint* joint = graph.constraint_at(anchor);
  return joint ? std::optional(joint_pose(*joint, bodies)) : std::nullopt;
}

std::optional<VehicleCollisionShape> VehicleAssemblySimulation::part_collision_shape(const Cell& anchor) const {
  const ResolvedBlock* block = graph.layout.anchored_at(anchor);
  const std::optional<PartCollider> collider = block ? PartCollider::of(*block, graph) : std::nullopt;
  if (!collider) return std::nullopt;

  VehicleCollisionShape shape{.triangles = collider->geometry->faces};
  collider->place(graph, bodies, shape);
  // A mirrored orientation reverses the winding of the triangles. Swapping two corners of each
  // turns them the right way round again.
  if (parts::orientation_is_mirrored(block->rotation)) {
    for (auto& corners : shape.triangles) std::swap(corners[1], corners[2]);
  }
  return shape;
}

std::vector<VehicleCollisionShape> VehicleAssemblySimulation::body_collision_shapes(std::uint32_t body) const {
  std::vector<VehicleCollisionShape> shapes;
  for (const PartCollider& part : colliders.at(body).parts)
    shapes.push_back(must(part_collision_shape(part.block), "a collider has a shape"));
  return shapes;
}

Aabb VehicleAssemblySimulation::bounds() const {
  Aabb box;
  for (const BodyColliders& of_body : colliders) box.enclose(of_body.bounds(graph, bodies));
  return box;
}

// Rebuilds each body's mass from its dry mass and fresh samples, so repeated calls do not pile up
// cargo. `set_mass` keeps the blocks in place, and the position follows the shifted centre.
void VehicleAssemblySimulation::refresh_reservoir_mass_properties() {
  // Kept between calls to reuse its memory, and shared by all vehicles on the thread. It may be
  // longer than this vehicle's list of bodies, so just the entries in use are cleared, and they
  // must be cleared before sampling.
  thread_local SamplesByBody samples;
  samples.resize(std::max(samples.size(), bodies.size()));
  for (std::size_t body = 0; body < bodies.size(); ++body) samples[body].clear();

  for (const ReservoirDefinition& reservoir : graph.reservoirs) {
    reservoirs.at(reservoir.id).mass_samples(reservoir_cells_[reservoir.id], samples[reservoir.body]);
  }
  sample_flood_water(samples);
  sample_systems_matter(samples);
  for (RigidBodyState& body : bodies) body.set_mass(body.dry.with(samples[body.cluster_id]));
}

// Fills a compartment's cells completely from the bottom up. Water for two and a half cells gives
// two full layers and one of half height. `left_m3` turns negative after a partly filled cell,
// which ends the loop.
void VehicleAssemblySimulation::sample_flood_water(SamplesByBody& samples) const {
  for (const CompartmentDefinition& compartment : graph.buoyancy.compartments) {
    float left_m3 = flooding.at(compartment.id).flooded_volume_m3;
    for (const Cell& cell : compartment_cells_[compartment.id]) {
      if (left_m3 <= 0.0f) break;
      samples[compartment.body].push_back(
          layer_in_cell(cell, 0.0f, std::min(left_m3, cell_volume_m3), water_density_kg_m3));
      left_m3 -= cell_volume_m3;
    }
  }
}

void VehicleAssemblySimulation::sample_systems_matter(SamplesByBody& samples) const {
  for (const systems::MatterMassSample& held : systems.matter_mass_samples()) {
    const ResolvedBlock* block = graph.layout.anchored_at(held.cell);
    const std::optional<std::uint32_t> body = graph.body_at(held.cell);
    // The matter is spread over the block's whole size. Matter at a cell without an anchored block
    // or a body adds no mass.
    if (block && body) samples[*body].push_back({held.mass_kg, block->center_m, block->cells.size_m()});
  }
}

// Used when the positions already belong to the centre of mass of the present load. `set_mass`
// would shift them wherever the stored centre differs, so they are saved first and put back
// afterwards.
void VehicleAssemblySimulation::restore_dynamic_mass_properties() {
  remember_poses();
  refresh_reservoir_mass_properties();
  for (RigidBodyState& body : bodies) body.position = last_good_poses_[body.cluster_id].position;
}

// Positions are converted as points, velocities as directions, which have no origin to shift. The
// joints are solved again on the converted bodies, and the poses are remembered last, since the
// earlier ones belong to the old frame.
void VehicleAssemblySimulation::change_frame(const planet::FrameChange& change) {
  for (RigidBodyState& body : bodies) {
    body.position = change.point(body.position);
    body.rotation = change.rotation(body.rotation);
    body.linear_velocity = change.direction(body.linear_velocity);
    body.angular_velocity = change.direction(body.angular_velocity);
  }
  resolve_articulation_constraints();
  remember_poses();
}

// The pipes exchange with the reservoirs first, so the systems run on this tick's supply. Masses
// come last, when both steps have finished moving matter.
void VehicleAssemblySimulation::tick_systems(const systems::SensorSamples& samples) {
  supply_reservoirs_to_pipes(tick_s);
  last_systems_output = systems.tick_with_sensors(grid, controls, samples, tick_s);
  refresh_reservoir_mass_properties();
}

void VehicleAssemblySimulation::resolve_articulation_constraints() { solve_joints(graph.constraints, bodies); }

}  // namespace engine::vehicle
