#pragma once

#include <glm/mat3x3.hpp>

#include "planet/local_frame.hpp"

namespace engine::planet {

/// Restates in one local frame what is given in another, so that nothing moves in the world.
class FrameChange {
 public:
  FrameChange(const PlanetLocalFrame& from, const PlanetLocalFrame& to);

  /// Turns a direction from the old frame's axes into the new one's.
  const glm::quat& basis_change() const { return basis_change_; }

  glm::vec3 point(const glm::vec3& local) const { return to_.fixed_to_local_f32(from_.local_f32_to_fixed(local)); }
  glm::vec3 direction(const glm::vec3& local) const { return glm::vec3(axes_ * glm::dvec3(local)); }
  glm::quat rotation(const glm::quat& local) const { return glm::normalize(basis_change_ * local); }
  glm::mat3 inertia(const glm::mat3& tensor) const;

  /// A yaw of 0 faces north, and a quarter turn east.
  float yaw(float yaw_rad) const;

  /// A box around the carried box.
  Aabb bounds(const Aabb& box) const;

 private:
  PlanetLocalFrame from_;
  PlanetLocalFrame to_;
  glm::dmat3 axes_;  ///< the old frame's, in the new one
  glm::quat basis_change_;
};

}  // namespace engine::planet
