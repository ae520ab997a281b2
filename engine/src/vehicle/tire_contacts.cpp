#include "vehicle/tire_contacts.hpp"

#include <cmath>

#include "vehicle/tire.hpp"

namespace engine::vehicle {
namespace {

/// A wheel still grips when it is this far above the ground.
constexpr float contact_reach_m = 0.15f;

/// A tyre that reverses its slip by more than it was, at a response of 2, feeds an oscillation.
constexpr float max_response = 1.5f;

struct TireContact {
  const WheelDefinition* wheel;
  world_collision::StaticRayHit hit;
};

std::vector<TireContact> find_contacts(const VehicleAssemblySimulation& simulation, const Ground& ground) {
  std::vector<TireContact> contacts;
  contacts.reserve(simulation.graph.wheels.size());
  for (const WheelDefinition& wheel : simulation.graph.wheels) {
    const glm::vec3 hub = must(simulation.part_world_transform(wheel.block), "a wheel rides on a body").position;
    if (const auto hit = ground.raycast_down(hub, wheel.contact_radius_m + contact_reach_m))
      contacts.push_back({&wheel, *hit});
  }
  return contacts;
}

/// A tyre pushes as if to stop its share of the body's whole mass. But a tall body gives way by tipping, and would be
/// thrown from side to side, so its tyres take on less of their slip. They also hold against the pull of a slope.
float slip_to_cancel_m_s(const RigidBodyState& body, const glm::vec3& point, const glm::vec3& direction) {
  const float response = body.inverse_mass_at(point - body.position, direction) / body.inverse_mass;
  const float downhill_m_s = -direction.y * gravity_m_s2 * tick_s;
  return glm::dot(body.velocity_at(point), direction) * std::min(max_response / response, 1.0f) + downhill_m_s;
}

/// The torque over the radius alone would speed a vehicle up without end, since nothing on land takes speed away. So a
/// wheel pushes only while its rim turns faster than the ground passes under it, the way that its torque pushes.
float pushing_torque_nm(const systems::WheelDrive* drive, float contact_radius_m, float ground_speed_m_s) {
  if (!drive) return 0.0f;
  const float rim_speed_m_s = std::abs(drive->angular_speed_rad_s) * contact_radius_m;
  const float speed_along_torque_m_s = std::signbit(drive->drive_torque_nm) ? -ground_speed_m_s : ground_speed_m_s;
  return speed_along_torque_m_s < rim_speed_m_s ? drive->drive_torque_nm : 0.0f;
}

/// None for a wheel that lies flat.
std::optional<AppliedForce> force_at(const TireContact& contact, std::uint32_t wheels_down,
                                     const VehicleAssemblySimulation& simulation) {
  const auto& [wheel, hit] = contact;
  const RigidBodyState& body = simulation.bodies[wheel->body];
  const std::optional<glm::vec3> ahead = try_normalize(glm::cross(body.rotation * wheel->axle, hit.normal));
  if (!ahead) return std::nullopt;
  const glm::vec3 aside = normalize_or_zero(glm::cross(hit.normal, *ahead));

  const auto* drive =
      find_by_anchor(simulation.last_systems_output.wheel_drives, &systems::WheelDrive::block_coord, wheel->block);
  const float ground_speed_m_s = glm::dot(body.velocity_at(hit.point), *ahead);
  const TireForce force =
      tire_force({.drive_torque_nm = pushing_torque_nm(drive, wheel->contact_radius_m, ground_speed_m_s),
                  .wheel_radius_m = wheel->contact_radius_m,
                  .body_mass_kg = body.mass_kg(),
                  .contact_count = wheels_down,
                  .longitudinal_speed_m_s = slip_to_cancel_m_s(body, hit.point, *ahead),
                  .lateral_speed_m_s = slip_to_cancel_m_s(body, hit.point, aside),
                  .braking = (drive && drive->brake) || simulation.controls.brake || simulation.parked});
  return AppliedForce{wheel->body, *ahead * force.longitudinal_n + aside * force.lateral_n, hit.point};
}

}  // namespace

std::vector<AppliedForce> tire_contact_forces_in_world(const VehicleAssemblySimulation& simulation,
                                                       const Ground& ground) {
  const std::vector<TireContact> contacts = find_contacts(simulation, ground);
  std::vector<std::uint32_t> wheels_down(simulation.bodies.size());
  for (const TireContact& contact : contacts) ++wheels_down[contact.wheel->body];

  std::vector<AppliedForce> forces;
  forces.reserve(contacts.size());
  for (const TireContact& contact : contacts) {
    if (const auto force = force_at(contact, wheels_down[contact.wheel->body], simulation)) forces.push_back(*force);
  }
  return forces;
}

}  // namespace engine::vehicle
