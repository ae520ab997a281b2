/*
 * Reads position, speed, heading and air for each sensor block of a running vehicle, in the frame
 * of the vehicle's region.
 */
#include "server/sensors.hpp"

namespace game::server {

systems::SensorSamples sample_sensors(const BuildFrame& frame, const Weather& weather) {
  const vehicle::VehicleAssemblySimulation& simulation = *frame.simulation;
  systems::SensorSamples samples;
  for (const parts::PlacedBlock& sensor : frame.design.sensors) {
    const std::optional<vehicle::Pose> pose = simulation.part_world_transform(sensor.coord);
    const auto air = pose ? weather.air_at(frame.region.frame, pose->position) : std::nullopt;
    // The sensor gets no entry at all, rather than one filled with zeros.
    if (!air) continue;

    const vehicle::RigidBodyState& body = simulation.bodies[*simulation.graph.body_at(sensor.coord)];
    // The block's own +z axis, turned first as the block is mounted and then as the vehicle lies.
    const glm::vec3 forward = pose->rotation * (parts::rotation_basis(sensor.rotation) * glm::vec3(0.0f, 0.0f, 1.0f));
    // Heading 0 points along +z and a quarter turn along +x. Along -x the arctangent gives minus a
    // quarter turn, which the remainder makes three quarters.
    samples[sensor.coord] = {.position_m = pose->position,
                             .speed_m_s = glm::length(body.velocity_at(pose->position)),
                             .heading_rad = euclidean_remainder(std::atan2(forward.x, forward.z), tau<float>),
                             .temperature_c = atmosphere::celsius(air->atmosphere.temperature_k),
                             .pressure_pa = static_cast<float>(air->atmosphere.pressure_pa)};
  }
  return samples;
}

}  // namespace game::server
