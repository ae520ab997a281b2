#include "worldgen/city/compiled_city.hpp"

namespace engine::worldgen {

void CompiledPlanetCity::move_to_frame(const planet::PlanetLocalFrame& target) {
  if (frame == target) return;

  const auto move = [&](glm::vec3& point) { point = target.fixed_to_local_f32(frame.local_f32_to_fixed(point)); };
  const auto turned = [&](const glm::dvec3& vector) {
    const glm::dvec3 fixed = frame.east * vector.x + frame.up * vector.y + frame.north * vector.z;
    return glm::vec3(glm::dot(fixed, target.east), glm::dot(fixed, target.up), glm::dot(fixed, target.north));
  };
  const glm::vec3 old_north = turned({0.0, 0.0, 1.0});
  const float heading_change_rad = std::atan2(old_north.x, old_north.z);
  const auto move_and_turn = [&](glm::vec3& point, float& yaw_rad) {
    move(point);
    yaw_rad += heading_change_rad;
  };

  for (roads::RoadDefinition& road : roads) {
    for (roads::SplineKnot& knot : road.spline.knots) {
      move(knot.position);
      knot.in_handle = turned(knot.in_handle);
      knot.out_handle = turned(knot.out_handle);
    }
  }
  for (PlanetCityParcel& parcel : parcels) move_and_turn(parcel.position, parcel.yaw_rad);
  for (world_objects::WorldObjectInstance& object : objects) move_and_turn(object.local_position, object.yaw_rad);
  for (PlanetCityCollisionBox& box : collision_boxes) move_and_turn(box.center, box.yaw_rad);
  for (PlanetCityFacility& facility : facilities) move_and_turn(facility.local_position, facility.yaw_rad);
  for (PlanetCityLight& light : lights) {
    move(light.emitter.local_position_m);
    light.emitter.local_direction = normalize_or_zero(turned(light.emitter.local_direction));
  }
  for (PlanetTransportGateway& gateway : gateways) {
    move(gateway.position);
    gateway.direction = normalize_or_zero(turned(gateway.direction));
  }
  orientation_rad += heading_change_rad;
  frame = target;
}

}  // namespace engine::worldgen
