/*
 * Carries points, directions, rotations and boxes between two local frames. Points go by way of
 * planet-fixed coordinates, and the rest needs only the turn between the axes.
 */
#include "planet/frame_change.hpp"

namespace engine::planet {
namespace {

glm::dmat3 axes_of(const PlanetLocalFrame& frame) { return {frame.east, frame.up, frame.north}; }

}  // namespace

FrameChange::FrameChange(const PlanetLocalFrame& from, const PlanetLocalFrame& to)
    : from_(from),
      to_(to),
      axes_(glm::transpose(axes_of(to)) * axes_of(from)),
      basis_change_(glm::normalize(glm::quat(glm::quat_cast(axes_)))) {}

glm::mat3 FrameChange::inertia(const glm::mat3& tensor) const {
  const glm::mat3 turn = glm::mat3_cast(basis_change_);
  return turn * tensor * glm::transpose(turn);
}

float FrameChange::yaw(float yaw_rad) const {
  const glm::vec3 facing = direction({std::sin(yaw_rad), 0.0f, std::cos(yaw_rad)});
  // Any vertical part, which appears when the frames' up axes differ, is dropped.
  return std::atan2(facing.x, facing.z);
}

Aabb FrameChange::bounds(const Aabb& box) const {
  Aabb carried;
  // A turn can make any corner the outermost, so all eight are carried.
  for (const float x : {box.min.x, box.max.x}) {
    for (const float y : {box.min.y, box.max.y}) {
      for (const float z : {box.min.z, box.max.z}) carried.enclose(point({x, y, z}));
    }
  }
  return carried;
}

}  // namespace engine::planet
