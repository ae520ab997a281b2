#pragma once

#include <string>

#include "support/schema.hpp"
#include "support/vectors.hpp"

namespace engine::world_objects {

/// One placement of a catalog object in a local frame: scaled, then turned, then moved.
struct WorldObjectInstance {
  std::string object_id;
  glm::vec3 local_position;
  float yaw_rad = 0.0f;  ///< a quarter turn takes the object's +x to -z
  glm::vec3 scale{1.0f};

  glm::quat rotation() const { return glm::angleAxis(yaw_rad, glm::vec3(0.0f, 1.0f, 0.0f)); }

  bool operator==(const WorldObjectInstance&) const = default;
};

constexpr auto schema_of(schema::Of<WorldObjectInstance>) {
  using Self = WorldObjectInstance;
  return schema::record("WorldObjectInstance", QM_FIELD(object_id), QM_FIELD(local_position), QM_FIELD(yaw_rad),
                        QM_FIELD(scale));
}

}  // namespace engine::world_objects
