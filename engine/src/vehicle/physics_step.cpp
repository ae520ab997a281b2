/*
 * Advances a vehicle's bodies by one step. Gravity and the given forces become loads, motors and
 * springs add theirs, the loads move the bodies, and the joints are resolved afterwards. Poses are
 * remembered before the step, and if any body has run away by its end, the whole vehicle goes back
 * to them at rest. Loads and poses are looked up by `cluster_id`, so it has to match a body's
 * place in the list.
 */
#include <bit>

#include "support/log.hpp"
#include "vehicle/articulation.hpp"
#include "vehicle/joint_motors.hpp"
#include "vehicle/simulation.hpp"

namespace engine::vehicle {
namespace {

constexpr Logger logger("engine::vehicle");

/// Nothing that works as it should comes near these.
constexpr float max_speed_m_s = 5000.0f;
constexpr float max_spin_rad_s = 2000.0f;
constexpr float max_distance_m = 1e7f;

// A position that is not a number fails as well, because comparisons with it are false.
bool has_sound_pose(const RigidBodyState& body) {
  return length_squared(body.position) <= squared(max_distance_m) && is_finite(body.rotation);
}

bool is_stable(const RigidBodyState& body) {
  return has_sound_pose(body) && length_squared(body.linear_velocity) <= squared(max_speed_m_s) &&
         length_squared(body.angular_velocity) <= squared(max_spin_rad_s);
}

std::vector<Load> external_loads(std::span<const RigidBodyState> bodies, const glm::vec3& gravity,
                                 std::span<const AppliedForce> forces) {
  std::vector<Load> loads(bodies.size());
  // Dividing by the inverse mass gives the weight: at 0.01 per kg the load is 100 times gravity.
  for (const RigidBodyState& body : bodies) loads[body.cluster_id].force = gravity / body.inverse_mass;
  for (const AppliedForce& applied : forces) {
    // A force for a body that does not exist is dropped. One that acts off the centre also adds a
    // torque.
    if (applied.body < bodies.size())
      loads[applied.body].add(applied.force, applied.point - bodies[applied.body].position);
  }
  return loads;
}

/// The new velocities move the body, which keeps springs and floating hulls from gaining energy.
void integrate(RigidBodyState& body, const Load& load, float dt_s) {
  body.linear_velocity += load.force * body.inverse_mass * dt_s;
  body.angular_velocity += body.spin_from(load.torque) * dt_s;
  body.position += body.linear_velocity * dt_s;
  body.turn_by(body.angular_velocity * dt_s);
}

}  // namespace

void VehicleAssemblySimulation::tick_physics(const glm::vec3& gravity, float dt_s,
                                             std::span<const AppliedForce> forces) {
  // Motors divide by the step, so zero must not get through; a step that is not a number is turned
  // away too.
  if (!(dt_s > 0.0f)) return;
  // If any pose is already bad, the older set is kept for the recovery.
  if (std::ranges::all_of(bodies, has_sound_pose)) remember_poses();

  std::vector<Load> loads = external_loads(bodies, gravity, forces);
  // No body moves until all loads are in, so motors and springs see the same state from before the
  // step.
  for (const AssemblyConstraint& constraint : graph.constraints)
    run_joint_motor(JointState(constraint, bodies), systems, dt_s, loads);
  add_spring_loads(graph.constraints, bodies, dt_s, loads);
  for (RigidBodyState& body : bodies) integrate(body, loads[body.cluster_id], dt_s);
  resolve_articulation_constraints();
  // The check comes last so that it also covers what resolving the joints did.
  recover_if_unstable();
}

void VehicleAssemblySimulation::remember_poses() {
  last_good_poses_.clear();
  for (const RigidBodyState& body : bodies) last_good_poses_.push_back({body.position, body.rotation});
}

// One runaway body resets them all, since putting it back alone would tear it from the bodies it
// is joined to.
void VehicleAssemblySimulation::recover_if_unstable() {
  if (std::ranges::all_of(bodies, is_stable)) return;
  // Some designs run away on every tick, so the warnings thin out.
  if (std::has_single_bit(++runaway_count_)) {
    // Only counts that are powers of two are logged, so ten runaways give four warnings: at 1, 2,
    // 4 and 8.
    logger.warn("a vehicle's motion ran away ({} so far); it is put back at rest where it last was", runaway_count_);
  }
  for (RigidBodyState& body : bodies) {
    body.position = last_good_poses_[body.cluster_id].position;
    body.rotation = last_good_poses_[body.cluster_id].rotation;
    body.linear_velocity = body.angular_velocity = glm::vec3();
  }
  // The sums belong to the motion that was just discarded.
  buoyancy_summary = {};
}

}  // namespace engine::vehicle
