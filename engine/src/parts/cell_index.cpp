/*
 * Chooses how an index stores its numbers: a flat array for a box of up to 262,144 cells, and the
 * hash map for a larger or empty one, for which `dense_` stays empty.
 */
#include "parts/cell_index.hpp"

namespace engine::parts {

CellIndex::CellIndex(const CellBounds& bounds) : bounds_(bounds) {
  constexpr double max_dense_cells = 64 * 64 * 64;
  // Doubles, because the difference of two extreme coordinates would overflow an `int32_t`. The
  // inverted corners of empty bounds give a negative size, which becomes 0.
  const glm::dvec3 size = glm::max(glm::dvec3(bounds.max) - glm::dvec3(bounds.min) + 1.0, 0.0);
  const double cell_count = size.x * size.y * size.z;
  if (cell_count == 0.0 || cell_count > max_dense_cells) return;
  size_ = Cell(size);
  dense_.assign(size_.x * size_.y * size_.z, unset);
}

}  // namespace engine::parts
