#include "world_collision/scenery.hpp"

namespace engine::world_collision {

void WorldObjectCollisionIndex::add(const world_objects::WorldObjectInstance& instance) {
  const auto number = static_cast<std::uint32_t>(objects_.size());
  if (const auto& placed = objects_.emplace_back(PlacedObject::resolve(instance))) {
    cells_.insert(number, cells_.cells_of(Rect::around(xz(placed->position()), placed->reach_m())));
  }
}

AnchoredScenery AnchoredScenery::at(const planet::PlanetFixedPosition& position,
                                    std::span<const world_objects::WorldObjectInstance> instances) {
  const auto own_frame = planet::PlanetLocalFrame::at(position);
  if (!own_frame) return {};

  AnchoredScenery scenery{*own_frame};
  for (const world_objects::WorldObjectInstance& instance : instances) {
    if (const auto placed = PlacedObject::resolve(instance)) {
      scenery.objects.push_back(*placed);
      const Aabb bounds = placed->bounds();
      scenery.radius_m = std::max(scenery.radius_m, glm::length(glm::max(glm::abs(bounds.min), glm::abs(bounds.max))));
    }
  }
  return scenery;
}

}  // namespace engine::world_collision
