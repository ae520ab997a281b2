#pragma once

#include <cstdint>
#include <vector>

#include "mesh/surface_material.hpp"
#include "support/bytes.hpp"
#include "support/result.hpp"

namespace engine::world_objects {

/// A corner of a world object's triangles, in the object's own frame.
struct WorldObjectVertex {
  glm::vec3 position;
  glm::vec3 normal;  ///< of unit length, or zero
  glm::vec3 color;
  mesh::SurfaceMaterial material;
};

/// A list of triangles, wound as in their file.
struct WorldObjectMesh {
  std::vector<WorldObjectVertex> vertices;
  std::vector<std::uint32_t> indices;  ///< three to a triangle; each names a vertex
};

/// Everything in the default scene of a GLB file, flattened into one mesh.
Result<WorldObjectMesh> mesh_from_glb(ByteView file, const mesh::MaterialOverrides& overrides);

}  // namespace engine::world_objects
