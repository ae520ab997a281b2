/*
 * Works out what water does to a hull in one tick: it pours in through breaches, and it lifts and
 * drags the submerged buoyancy samples. Drag is summed by body before any force is appended,
 * because how much of it a tick can bear depends on the whole body. Flooding changes the
 * simulation, while the hull forces only read it and return a summary beside the appended list.
 */
#include "vehicle/hull_forces.hpp"

namespace engine::vehicle {
namespace {

// The part of the ideal flow that really passes through a hole.
constexpr float discharge_coefficient = 0.62f;

struct WetSample {
  std::uint32_t body;
  SampleBuoyancyForce force;
  float drag_power_w;  ///< taken from its motion through the water
};

/// All the drag on one body.
struct BodyDrag {
  Load load;
  glm::vec3 damping_n_s_m;
  float power_w = 0.0f;

  /// Drag grows with the square of the speed, so one step of it can throw a light body back faster than it came. This
  /// share of it at most stops the body: along each axis, and in its turning and moving as a whole.
  float stable_share(const RigidBodyState& body) const {
    // Damping over mass is a rate per second. If it would take off twice the speed within one
    // tick, the share becomes one half.
    const float along_axes = std::max({damping_n_s_m.x, damping_n_s_m.y, damping_n_s_m.z}) * body.inverse_mass;
    // This over the power is the rate at which drag uses up the motion. A drag of 200 N on 10 kg
    // at 5 m/s gives 4000 / 1000 = 4 per second, the same as force over momentum.
    const float response = length_squared(load.force) * body.inverse_mass + body.inverse_inertia_about(load.torque);
    const float as_a_whole = power_w > 0.0f ? response / power_w : 0.0f;
    // The 1 in the maximum keeps the share from exceeding 1, so drag is never made stronger.
    return 1.0f / std::max({1.0f, along_axes * tick_s, as_a_whole * tick_s});
  }
};

void find_wet_samples(const VehicleAssemblySimulation& simulation, FluidsAround& around, std::vector<WetSample>& wet) {
  for (const BuoyancySample& whole : simulation.graph.buoyancy.samples) {
    const BuoyancySample sample = simulation.effective_buoyancy_sample(whole);
    if (sample.volume_m3 <= 0.0f) continue;
    const RigidBodyState& body = simulation.bodies[sample.body];
    const glm::vec3 center = body.world(sample.center);
    // The sample's lower edge decides: while even that is above the highest water, no wave is
    // worked out.
    const std::optional<WaveSample> wave = around.wave_reaching(center, center.y - 0.5f * sample.height_m);
    if (!wave) continue;

    const glm::vec3 velocity = body.velocity_at(center);
    const SampleBuoyancyForce force = sample_buoyancy_force(sample, center, velocity, *wave);
    // Drag that opposes the motion relative to the water has a negative dot product with it, so
    // the sign is turned to give a positive power.
    if (force.submerged_volume_m3 > 0.0f)
      wet.push_back({sample.body, force, -glm::dot(force.drag_force_n, velocity - wave->water_velocity())});
  }
}

/// By body.
std::vector<float> stable_drag_shares(std::span<const RigidBodyState> bodies, std::span<const WetSample> wet) {
  std::vector<BodyDrag> drags(bodies.size());
  for (const auto& [body, force, drag_power_w] : wet) {
    drags[body].load.add(force.drag_force_n, force.application_point - bodies[body].position);
    drags[body].damping_n_s_m += force.damping_n_s_m;
    drags[body].power_w += drag_power_w;
  }
  std::vector<float> shares;
  // The shares are listed in the order of the bodies but read by body number, so each body has to
  // sit at the index of its `cluster_id`.
  for (const RigidBodyState& body : bodies) shares.push_back(drags[body.cluster_id].stable_share(body));
  return shares;
}

}  // namespace

void flood_through_breaches(VehicleAssemblySimulation& simulation, FluidsAround& around) {
  // Without a breach no mass changes, so the refresh at the end is skipped as well.
  if (simulation.damage.breaches.empty()) return;
  const std::vector<CompartmentDefinition>& compartments = simulation.graph.buoyancy.compartments;
  for (const HullBreach& breach : simulation.damage.breaches) {
    if (breach.compartment_id >= compartments.size()) continue;
    const CompartmentDefinition& compartment = compartments[breach.compartment_id];
    const glm::vec3 position = simulation.bodies[compartment.body].world(breach.position);
    const std::optional<WaveSample> wave = around.fluids.wave_at(position);
    const float depth_m = (wave ? wave->surface_height_m : 0.0f) - position.y;
    // Written as a negation so that a depth that is not a number is skipped too.
    if (!(depth_m > 0.0f)) continue;

    // Water enters at the square root of 2 g h. With g near 9.81, a depth of 5 m gives about 9.9
    // m/s, and a breach of 0.01 m² lets in about 0.061 m³ a second.
    const float inflow_m3_s = breach.area_m2 * discharge_coefficient * std::sqrt(2.0f * gravity_m_s2 * depth_m);
    float& flooded_m3 = simulation.flooding.at(compartment.id).flooded_volume_m3;
    // Several breaches of one compartment add up here, but never beyond its volume.
    flooded_m3 = std::min(flooded_m3 + inflow_m3_s * tick_s, compartment.volume_m3);
  }
  simulation.refresh_reservoir_mass_properties();
}

BuoyancySummary add_hull_forces(const VehicleAssemblySimulation& simulation, FluidsAround& around,
                                std::vector<AppliedForce>& forces) {
  // A vehicle that is more than one cell above the highest water is done at once, with an empty
  // summary.
  if (simulation.bounds().min.y - parts::cell_size_m > around.highest_water_m) return {};

  // Kept between calls to reuse its storage, so it must be cleared first.
  thread_local std::vector<WetSample> wet;
  wet.clear();
  find_wet_samples(simulation, around, wet);
  const std::vector<float> drag_shares = stable_drag_shares(simulation.bodies, wet);

  BuoyancySummary summary;
  glm::vec3 moment;
  forces.reserve(forces.size() + wet.size());
  for (const WetSample& sample : wet) {
    const SampleBuoyancyForce& force = sample.force;
    // One share for all samples of a body keeps the direction of its total drag. Lift is not
    // scaled.
    const glm::vec3 drag_n = force.drag_force_n * drag_shares[sample.body];
    forces.push_back({sample.body, force.buoyancy_force_n + drag_n, force.application_point});
    summary.submerged_volume_m3 += force.submerged_volume_m3;
    summary.buoyancy_force_n += force.buoyancy_force_n.y;
    summary.drag_force_local_n += drag_n;
    moment += force.buoyancy_force_n.y * force.application_point;
  }
  // The mean of the points weighted by lift: 300 N at x = 0 and 100 N at x = 4 give x = 1. Without
  // lift there is nothing to divide by.
  if (summary.buoyancy_force_n > 0.0f) summary.center_of_buoyancy_local_m = moment / summary.buoyancy_force_n;
  return summary;
}

}  // namespace engine::vehicle
