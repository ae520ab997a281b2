#pragma once

#include "support/vectors.hpp"

namespace engine::world_collision {

/// Far wider than any vehicle, but a mod's collision model may have a vertex anywhere.
inline constexpr float widest_query_m = 240.0f;

/// A wider box is cut down around its middle, so that no single query can stall a tick. Its height stays.
inline Aabb within_query_limit(Aabb box) {
  for (const glm::length_t axis : {0, 2}) {
    if (box.max[axis] - box.min[axis] <= widest_query_m) continue;
    const float middle_m = box.min[axis] * 0.5f + box.max[axis] * 0.5f;
    box.min[axis] = middle_m - widest_query_m / 2;
    box.max[axis] = middle_m + widest_query_m / 2;
  }
  return box;
}

}  // namespace engine::world_collision
