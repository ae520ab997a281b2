#pragma once

#include "support/vectors.hpp"

inline namespace support {

/// A box as seen from above, edges included; `y` holds the frame's z. Like an `Aabb`, it starts empty.
struct Rect {
  glm::vec2 min{infinity<float>};
  glm::vec2 max{-infinity<float>};

  static Rect around(const glm::vec2& centre, float reach) { return {centre - reach, centre + reach}; }

  void enclose(const glm::vec2& point) { enclose(Rect{point, point}); }
  void enclose(const Rect& other) {
    min = glm::min(min, other.min);
    max = glm::max(max, other.max);
  }

  Rect grown_by(float margin) const { return {min - margin, max + margin}; }
  glm::vec2 centre() const { return (min + max) * 0.5f; }
  float half_diagonal() const { return glm::length(max - min) * 0.5f; }

  bool overlaps(const Rect& other) const {
    return min.x <= other.max.x && max.x >= other.min.x && min.y <= other.max.y && max.y >= other.min.y;
  }
  bool contains(const glm::vec2& point) const { return overlaps({point, point}); }

  float squared_distance_to(const glm::vec2& point) const {
    return length_squared(glm::max(glm::max(min - point, point - max), 0.0f));
  }
};

inline Rect xz(const Aabb& box) { return {xz(box.min), xz(box.max)}; }

/// Whether an `Aabb` or a `Rect` has finite corners that lie the right way round.
template <class Box>
bool is_proper(const Box& box) {
  return is_finite(box.min) && is_finite(box.max) && glm::min(box.min, box.max) == box.min;
}

}  // namespace support
