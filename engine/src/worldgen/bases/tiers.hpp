#pragma once

#include <string>
#include <vector>

#include "worldgen/bases/base.hpp"

namespace engine::worldgen {

/// An object of a base's yard, before the yard is turned to its city and set on the ground.
struct BaseLayoutObjectAsset {
  std::string object_id;
  glm::vec3 local_position;
  float yaw_degrees = 0.0f;
  glm::vec3 scale;
};

/// One of the documents in assets/bases.
struct BaseLayoutAsset {
  std::vector<BaseLayoutObjectAsset> objects;
};

/// A base of the tier with its name, price and workspace, but as yet no place and no objects.
BaseDefinition unplaced_base(BaseTier tier);

BaseLayoutAsset base_layout(BaseTier tier);

}  // namespace engine::worldgen
