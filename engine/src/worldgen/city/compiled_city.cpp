/*
 * Re-expresses a compiled city in another tangent frame, in place. One change between the old and
 * the new frame is applied to every stored position, direction and yaw, while ids, sizes and the
 * links between lists stay as they are.
 */
#include "worldgen/city/compiled_city.hpp"

#include "planet/frame_change.hpp"

namespace engine::worldgen {

void CompiledPlanetCity::move_to_frame(const planet::PlanetLocalFrame& target) {
  if (frame == target) return;

  const planet::FrameChange change(frame, target);
  // The new yaw of something that had yaw 0, which is the turn added to each yaw, without wrapping
  // the sum.
  const float heading_change_rad = change.yaw(0.0f);
  const auto move_and_turn = [&](glm::vec3& point, float& yaw_rad) {
    point = change.point(point);
    yaw_rad += heading_change_rad;
  };

  for (roads::RoadDefinition& road : roads) {
    for (roads::SplineKnot& knot : road.spline.knots) {
      knot.position = change.point(knot.position);
      // Handles are offsets from their knot, so they turn with the frame but are not shifted by
      // it.
      knot.in_handle = change.direction(knot.in_handle);
      knot.out_handle = change.direction(knot.out_handle);
    }
  }
  for (PlanetCityParcel& parcel : parcels) move_and_turn(parcel.position, parcel.yaw_rad);
  for (world_objects::WorldObjectInstance& object : objects) move_and_turn(object.local_position, object.yaw_rad);
  for (PlanetCityCollisionBox& box : collision_boxes) move_and_turn(box.center, box.yaw_rad);
  for (PlanetCityFacility& facility : facilities) move_and_turn(facility.local_position, facility.yaw_rad);
  for (PlanetCityLight& light : lights) {
    light.emitter.local_position_m = change.point(light.emitter.local_position_m);
    light.emitter.local_direction = normalize_or_zero(change.direction(light.emitter.local_direction));
  }
  for (PlanetTransportGateway& gateway : gateways) {
    gateway.position = change.point(gateway.position);
    gateway.direction = normalize_or_zero(change.direction(gateway.direction));
  }
  orientation_rad += heading_change_rad;
  // The coordinates now belong to the new frame, and the next move must start from it.
  frame = target;
}

}  // namespace engine::worldgen
