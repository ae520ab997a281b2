#pragma once

#include <array>
#include <cstdint>
#include <vector>

#include "mesh/surface_material.hpp"
#include "support/vectors.hpp"

namespace engine::parts {

/// A triangle mesh in the box frame, which spans -1 to 1 across the part's box whatever its size.
struct PartGeometry {
  std::vector<glm::vec3> vertices;
  std::vector<std::array<std::uint32_t, 3>> faces;  ///< counter-clockwise from outside
  std::vector<glm::vec3> face_colors;
  std::vector<mesh::SurfaceMaterial> face_materials;
};

/// The part's whole box.
PartGeometry cube_geometry();

}  // namespace engine::parts
