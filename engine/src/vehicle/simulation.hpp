#pragma once

#include <optional>
#include <span>
#include <string_view>
#include <vector>

#include "matter/cargo_handling.hpp"
#include "planet/frame_change.hpp"
#include "systems/runtime.hpp"
#include "vehicle/colliders.hpp"
#include "vehicle/damage.hpp"
#include "vehicle/graph.hpp"
#include "vehicle/reservoir.hpp"

namespace engine::vehicle {

/// A spawned vehicle. It keeps the design that it was made from, and one thread at a time works on it.
///
/// Each tick calls `tick_systems`, `environment_forces`, `tick_physics` and `resolve_static_vehicle_contacts`.
class VehicleAssemblySimulation {
 public:
  /// At rest, with the centre of cell (0, 0, 0) at `origin`. The graph is that of the grid.
  VehicleAssemblySimulation(VehicleAssemblyGraph derived, parts::VehicleGrid design, const glm::vec3& origin);

  MassProperties mass_properties() const { return MassProperties::of(bodies); }

  glm::vec3 assembly_point_world(std::uint32_t body, const glm::vec3& point) const {
    return bodies.at(body).world(point);
  }

  /// The centre of the part with this anchor. None for a joint, which belongs to no body.
  std::optional<Pose> part_world_transform(const Cell& anchor) const;

  /// The centre of any cell of a body.
  std::optional<Pose> block_world_transform(const Cell& cell) const;

  std::optional<Pose> constraint_world_transform(const Cell& anchor) const;

  std::optional<VehicleCollisionShape> part_collision_shape(const Cell& anchor) const;
  std::vector<VehicleCollisionShape> body_collision_shapes(std::uint32_t body) const;

  /// A box around every part.
  Aabb bounds() const;

  /// Weighs cargo, flood water and what the systems hold anew. Whoever changes one of them calls this.
  void refresh_reservoir_mass_properties();

  /// The same after saved state has been written into a new simulation, whose positions allow for those masses already.
  void restore_dynamic_mass_properties();

  /// Restates the bodies in another frame, where they go on as before.
  void change_frame(const planet::FrameChange& change);

  /// Lets the reservoirs and the pipes exchange, runs the devices under `controls`, and weighs what that has moved.
  void tick_systems(const systems::SensorSamples& samples = {});

  /// Runs the joints' motors and springs, moves the bodies by one step and pulls the joints together.
  void tick_physics(const glm::vec3& gravity, float dt_s, std::span<const AppliedForce> forces);
  void tick_physics(std::span<const AppliedForce> forces) { tick_physics({0.0f, -gravity_m_s2, 0.0f}, tick_s, forces); }

  void resolve_articulation_constraints();

  /// Puts a vehicle whose motion has run away back where this tick's step began, at rest.
  void recover_if_unstable();

  /// Where the body was when the last step from a sound pose began; none before the first.
  std::optional<Pose> pose_at_step_start(std::uint32_t body) const {
    if (body >= last_good_poses_.size()) return std::nullopt;
    return last_good_poses_[body];
  }

  /// Wears a hull cell down until it gives way. Returns the number of compartments that this opened.
  std::size_t apply_impact_damage(const Cell& cell, float energy_j);

  /// The sample without the share of its compartment's air that water has replaced.
  BuoyancySample effective_buoyancy_sample(const BuoyancySample& sample) const;

  float flooded_water_volume_m3() const;
  float remaining_enclosed_air_volume_m3() const;

  /// Lets each reservoir feed the pipes on its ports, or take from those that are under pressure.
  void supply_reservoirs_to_pipes(float dt_s);

  bool has_contract_cargo(std::string_view contract_id) const;
  float contract_cargo_mass_kg(std::string_view contract_id) const;

  /// True when the whole consignment is on board afterwards; otherwise nothing has changed.
  bool load_contract_cargo(std::string_view contract_id, matter::Substance substance, float mass_kg);
  bool load_contract_cargo_handled(std::string_view contract_id, matter::Substance substance, float mass_kg,
                                   matter::CargoHandling handling);

  /// Returns the mass removed.
  float unload_contract_cargo(std::string_view contract_id);

  VehicleAssemblyGraph graph;
  parts::VehicleGrid grid;
  std::vector<BodyColliders> colliders;  ///< by body
  std::vector<RigidBodyState> bodies;    ///< by the graph's clusters
  systems::VehicleSystemsRuntime systems;
  systems::SystemControlInput controls;
  /// Nobody drives. The tyres then hold as if braked, while the systems see the controls at rest.
  bool parked = false;
  systems::SystemsTickOutput last_systems_output;
  std::vector<ReservoirRuntime> reservoirs;  ///< by the graph's reservoirs
  VehicleDamageState damage;
  std::vector<CompartmentFloodState> flooding;  ///< by the graph's compartments
  BuoyancySummary buoyancy_summary;

 private:
  using SamplesByBody = std::vector<std::vector<AttachedMassSample>>;

  void sample_flood_water(SamplesByBody& samples) const;
  void sample_systems_matter(SamplesByBody& samples) const;
  void remember_poses();

  std::vector<std::vector<Cell>> reservoir_cells_;  ///< in the order in which they fill
  std::vector<std::vector<Cell>> compartment_cells_;
  std::vector<Pose> last_good_poses_;
  std::uint64_t runaway_count_ = 0;
};

}  // namespace engine::vehicle
