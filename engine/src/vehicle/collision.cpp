#include "vehicle/collision.hpp"

#include <ranges>

#include "vehicle/body_contacts.hpp"

namespace engine::vehicle {
namespace {

constexpr int contact_passes = 4;
constexpr int max_settling_rounds = 16;
constexpr float settled_m_s = 1e-4f;
constexpr float min_impact_speed_m_s = 2.0f;

/// The cell of the part that is nearest to the contact.
Cell impact_cell(const VehicleAssemblySimulation& simulation, const StaticShapeContact& contact) {
  const std::optional<Pose> anchor = simulation.block_world_transform(contact.block);
  if (!anchor) return contact.block;
  Cell nearest = contact.block;
  float nearest_m2 = infinity<float>;
  simulation.graph.layout.anchored_at(contact.block)->cells.for_each_cell([&](const Cell& cell) {
    const glm::vec3 center = anchor->position + anchor->rotation * parts::cell_center_m(cell - contact.block);
    if (const float distance_m2 = length_squared(center - contact.point); distance_m2 < nearest_m2) {
      nearest = cell;
      nearest_m2 = distance_m2;
    }
  });
  return nearest;
}

/// Of equals, the last.
const StaticShapeContact& deepest_of(std::span<const StaticShapeContact> contacts) {
  return *std::ranges::max_element(contacts | std::views::reverse, {}, &StaticShapeContact::depth);
}

/// A contact as something that can push on a body, but never pull.
struct Prop {
  glm::vec3 normal;
  glm::vec3 lever;  ///< the torque of a unit push
  glm::vec3 spin;   ///< what a unit impulse adds to the angular velocity
  float mass_kg;
  float impulse_n_s = 0.0f;
};

Prop prop_at(const StaticShapeContact& contact, const RigidBodyState& body) {
  const glm::vec3 lever = glm::cross(contact.point - body.position, contact.normal);
  const glm::vec3 spin = body.spin_from(lever);
  return {contact.normal, lever, spin, 1.0f / (body.inverse_mass + glm::dot(lever, spin))};
}

/// Stops the body from moving further in at any contact. They are settled together, since a vehicle that was held up by
/// only its deepest wheel in each tick would rock from one to the next for ever.
void stop_approach(RigidBodyState& body, std::span<const StaticShapeContact> contacts) {
  thread_local std::vector<Prop> props;
  props.clear();
  for (const StaticShapeContact& contact : contacts) props.push_back(prop_at(contact, body));

  for (int round = 0; round < max_settling_rounds; ++round) {
    float largest_change_m_s = 0.0f;
    for (Prop& prop : props) {
      const float approach_m_s =
          -glm::dot(body.linear_velocity, prop.normal) - glm::dot(body.angular_velocity, prop.lever);
      const float added_n_s = std::max(approach_m_s * prop.mass_kg, -prop.impulse_n_s);
      prop.impulse_n_s += added_n_s;
      body.linear_velocity += prop.normal * (added_n_s * body.inverse_mass);
      body.angular_velocity += prop.spin * added_n_s;
      largest_change_m_s = std::max(largest_change_m_s, std::abs(added_n_s) / prop.mass_kg);
    }
    if (largest_change_m_s < settled_m_s) return;
  }
}

void resolve_body(VehicleAssemblySimulation& simulation, RigidBodyState& body, const Ground& ground) {
  BodyContacts contacts(simulation, body.cluster_id, ground, std::max(-body.linear_velocity.y, 0.0f) * tick_s);
  const glm::vec3 free_spin = body.angular_velocity;
  bool has_had_impact = false;
  for (int pass = 0; pass < contact_passes; ++pass) {
    const std::span<const StaticShapeContact> touching = contacts.find();
    if (touching.empty()) break;
    const StaticShapeContact& deepest = deepest_of(touching);
    const float speed_m_s = -glm::dot(body.velocity_at(deepest.point), deepest.normal);
    if (speed_m_s >= min_impact_speed_m_s && !has_had_impact) {
      simulation.apply_impact_damage(impact_cell(simulation, deepest), 0.5f * body.mass_kg() * squared(speed_m_s));
      has_had_impact = true;
    }
    body.position += deepest.normal * deepest.depth;
    stop_approach(body, touching);
  }

  // The step tilted the body as if the ground were not there. Left so, a parked vehicle would walk off a slope.
  if (!has_had_impact) body.turn_by((body.angular_velocity - free_spin) * tick_s);
}

}  // namespace

void resolve_static_vehicle_contacts(VehicleAssemblySimulation& simulation, const Ground& ground) {
  for (RigidBodyState& body : simulation.bodies) resolve_body(simulation, body, ground);
  simulation.resolve_articulation_constraints();
  simulation.recover_if_unstable();
}

}  // namespace engine::vehicle
