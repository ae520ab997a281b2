#pragma once

#include <string>
#include <string_view>
#include <vector>

#include "mesh/light_emitter.hpp"
#include "world_objects/object_mesh.hpp"

namespace engine::world_objects {

/// The files of one world object.
struct WorldObjectSource {
  std::string_view path;  ///< of the description, for messages
  std::string_view description;
  ByteView model;
  ByteView collision;
};

/// A kind of scenery. It stands on y = 0 of its own frame.
struct WorldObjectDefinition {
  std::string id;
  std::string name;
  WorldObjectMesh model_mesh;
  WorldObjectMesh collision_mesh;
  bool casts_shadow = false;
  bool receives_shadow = false;
  std::vector<mesh::LightEmitterDefinition> light_emitters;
  mesh::MaterialOverrides material_overrides;

  static Result<WorldObjectDefinition> load(const WorldObjectSource& source);
};

}  // namespace engine::world_objects
