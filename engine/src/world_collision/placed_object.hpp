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

  /// The box that holds this one once it has been transformed and then moved.
  Extent placed(const glm::mat3& transform, const glm::vec3& offset) const {
    return {transform * centre + offset, glm::abs(transform[0]) * half_size.x + glm::abs(transform[1]) * half_size.y +
                                             glm::abs(transform[2]) * half_size.z};
  }

  /// The box that holds both.
  Extent enclosing(const Extent& other) const {
    const glm::vec3 low = glm::min(centre - half_size, other.centre - other.half_size);
    const glm::vec3 high = glm::max(centre + half_size, other.centre + other.half_size);
    return {low * 0.5f + high * 0.5f, high * 0.5f - low * 0.5f};
  }

  bool misses(const Extent& other) const {
    return glm::any(glm::greaterThan(glm::abs(centre - other.centre), half_size + other.half_size));
  }
};

/// The collision mesh of a catalog object, with bounds for culling.
///
/// A mesh is often a few boxes that touch or overlap, so it is also cut into its convex pieces: faces that share
/// corners and close around a convex solid. A point in front of a face of such a piece lies outside it.
struct ObjectSolid {
  static constexpr std::uint32_t no_piece = std::numeric_limits<std::uint32_t>::max();

  struct Face {
    Extent extent;
    std::array<glm::vec3, 3> corners;
    std::uint32_t piece = no_piece;  ///< of a face that bounds a convex piece
  };

  std::vector<Face> faces;
  Extent extent;
  std::uint32_t piece_count = 0;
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

  const ObjectSolid& solid() const { return *solid_; }

  /// Where a vertex of the mesh lies.
  glm::vec3 place(const glm::vec3& vertex) const { return rotation_ * (vertex * scale_) + position_; }

  /// The scale and the turn of `place` in one. It rounds differently, so it serves for bounds only.
  glm::mat3 transform() const;

 private:
  PlacedObject(const ObjectSolid& solid, const world_objects::WorldObjectInstance& instance);

  const ObjectSolid* solid_;
  glm::vec3 position_;
  glm::quat rotation_;
  glm::vec3 scale_;
  float reach_m_ = 0.0f;
};

}  // namespace engine::world_collision
