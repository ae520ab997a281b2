#pragma once

#include <array>
#include <optional>
#include <vector>

#include <glm/mat3x3.hpp>

#include "world_objects/instance.hpp"

namespace engine::world_collision {

/// A box by its middle and half its size: the form that is cheap to turn and to scale.
struct Extent {
  glm::vec3 centre;
  glm::vec3 half_size;

  static Extent of(const Aabb& box) { return {box.min * 0.5f + box.max * 0.5f, box.max * 0.5f - box.min * 0.5f}; }

  /// Half the size of the box that holds this one after it has been turned.
  glm::vec3 turned_half_size(const glm::mat3& turn) const {
    return glm::abs(turn[0]) * half_size.x + glm::abs(turn[1]) * half_size.y + glm::abs(turn[2]) * half_size.z;
  }

  Extent scaled_by(const glm::vec3& scale) const { return {centre * scale, half_size * glm::abs(scale)}; }

  bool misses(const Extent& other) const {
    return glm::any(glm::greaterThan(glm::abs(centre - other.centre), half_size + other.half_size));
  }
};

/// The collision mesh of a catalog object, with bounds for culling.
struct ObjectSolid {
  struct Face {
    Extent extent;
    std::array<glm::vec3, 3> corners;
  };

  std::vector<Face> faces;
  Extent extent;
};

/// A piece of scenery with its catalog entry looked up, ready to be collided with in the frame of its owner.
class PlacedObject {
 public:
  /// None for an id that the catalog lacks.
  static std::optional<PlacedObject> resolve(const world_objects::WorldObjectInstance& instance);

  const glm::vec3& position() const { return position_; }

  /// The farthest that any of it lies from its position, seen from above.
  float reach_m() const { return reach_m_; }

  /// A box that holds all of it.
  Aabb bounds() const;

  /// Calls `visit(a, b, c)` in mesh order for every triangle that overlaps the area, and for a few that come close.
  template <class Visit>
  void for_each_triangle_near(const Extent& area, const Visit& visit) const {
    const Extent own_area = in_own_axes(area);
    if (solid_->extent.scaled_by(scale_).misses(own_area)) return;
    for (const auto& [extent, corners] : solid_->faces) {
      if (!extent.scaled_by(scale_).misses(own_area)) visit(place(corners[0]), place(corners[1]), place(corners[2]));
    }
  }

 private:
  PlacedObject(const ObjectSolid& solid, const world_objects::WorldObjectInstance& instance);

  glm::vec3 place(const glm::vec3& vertex) const { return rotation_ * (vertex * scale_) + position_; }
  Extent in_own_axes(const Extent& area) const;

  const ObjectSolid* solid_;
  glm::vec3 position_;
  glm::quat rotation_;
  glm::vec3 scale_;
  float reach_m_ = 0.0f;
};

}  // namespace engine::world_collision
