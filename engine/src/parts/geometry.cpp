/*
 * Builds the plain box mesh that placeholders use for drawing and collision.
 */
#include "parts/geometry.hpp"

namespace engine::parts {

PartGeometry cube_geometry() {
  // Eight corners, then two triangles for each side in the order -z, +z, -y, +y, -x, +x. Swapping
  // two indices of a triangle would turn it to face inwards.
  PartGeometry cube{
      .vertices = {{-1, -1, -1}, {1, -1, -1}, {1, 1, -1}, {-1, 1, -1}, {-1, -1, 1}, {1, -1, 1}, {1, 1, 1}, {-1, 1, 1}},
      .faces = {{0, 2, 1},
                {0, 3, 2},
                {4, 6, 7},
                {4, 5, 6},
                {0, 5, 4},
                {0, 1, 5},
                {3, 6, 2},
                {3, 7, 6},
                {0, 7, 3},
                {0, 4, 7},
                {1, 6, 5},
                {1, 2, 6}}};
  // Colours and materials go by face, so both lists must be as long as `faces`.
  cube.face_colors.assign(cube.faces.size(), glm::vec3(1.0f));
  cube.face_materials.assign(cube.faces.size(), {.base_color = glm::vec3(0.7f), .roughness = 0.72f});
  return cube;
}

}  // namespace engine::parts
