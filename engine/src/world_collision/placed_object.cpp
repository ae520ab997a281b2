#include "world_collision/placed_object.hpp"

#include "world_objects/catalog.hpp"

namespace engine::world_collision {
namespace {

ObjectSolid solid_of(const world_objects::WorldObjectMesh& mesh) {
  ObjectSolid solid;
  Aabb whole;
  for (std::size_t first = 0; first < mesh.indices.size(); first += 3) {
    ObjectSolid::Face& face = solid.faces.emplace_back();
    Aabb bounds;
    for (std::size_t corner = 0; corner < 3; ++corner) {
      face.corners[corner] = mesh.vertices[mesh.indices[first + corner]].position;
      bounds.enclose(face.corners[corner]);
    }
    face.extent = Extent::of(bounds);
    whole.enclose(bounds);
  }
  solid.extent = Extent::of(whole);
  return solid;
}

const ObjectSolid& solid_of(const world_objects::WorldObjectDefinition& entry) {
  static const std::vector<ObjectSolid> solids = [] {
    std::vector<ObjectSolid> all;
    for (const auto& definition : world_objects::catalog()) all.push_back(solid_of(definition.collision_mesh));
    return all;
  }();
  return solids[&entry - world_objects::catalog().data()];
}

}  // namespace

std::optional<PlacedObject> PlacedObject::resolve(const world_objects::WorldObjectInstance& instance) {
  const auto* definition = world_objects::find_definition(instance.object_id);
  if (!definition) return std::nullopt;
  return PlacedObject(solid_of(*definition), instance);
}

PlacedObject::PlacedObject(const ObjectSolid& solid, const world_objects::WorldObjectInstance& instance)
    : solid_(&solid), position_(instance.local_position), rotation_(instance.rotation()), scale_(instance.scale) {
  float reach_m2 = 0.0f;
  for (const ObjectSolid::Face& face : solid.faces) {
    for (const glm::vec3& corner : face.corners) reach_m2 = std::max(reach_m2, length_squared(xz(corner * scale_)));
  }
  reach_m_ = std::sqrt(reach_m2);
}

Aabb PlacedObject::bounds() const {
  const auto [centre, half_size] = solid_->extent.placed(transform(), position_);
  return {centre - half_size, centre + half_size};
}

glm::mat3 PlacedObject::transform() const {
  const glm::mat3 turn = glm::mat3_cast(rotation_);
  return {turn[0] * scale_.x, turn[1] * scale_.y, turn[2] * scale_.z};
}

}  // namespace engine::world_collision
