#pragma once

#include <cmath>
#include <optional>

#include <glm/common.hpp>
#include <glm/geometric.hpp>
#include <glm/gtc/quaternion.hpp>
#include <glm/vec2.hpp>
#include <glm/vec3.hpp>
#include <glm/vec4.hpp>

#include "support/numbers.hpp"

// GLM is set up so that a vector starts as zero, and a quaternion or a matrix as the identity.
inline namespace support {

template <glm::length_t N, std::floating_point F>
bool is_finite(const glm::vec<N, F>& vector) {
  for (glm::length_t axis = 0; axis < N; ++axis) {
    if (!std::isfinite(vector[axis])) return false;
  }
  return true;
}

inline bool is_finite(const glm::quat& q) { return is_finite(glm::vec4(q.x, q.y, q.z, q.w)); }

template <glm::length_t N, std::floating_point F>
F length_squared(const glm::vec<N, F>& vector) {
  return glm::dot(vector, vector);
}

/// The vector times the reciprocal of its length; none unless that reciprocal is a positive finite number.
template <glm::length_t N, std::floating_point F>
std::optional<glm::vec<N, F>> try_normalize(const glm::vec<N, F>& vector) {
  const F reciprocal = F{1} / glm::length(vector);
  if (!std::isfinite(reciprocal) || reciprocal <= 0) return std::nullopt;
  return vector * reciprocal;
}

template <glm::length_t N, std::floating_point F>
glm::vec<N, F> normalize_or_zero(const glm::vec<N, F>& vector) {
  return try_normalize(vector).value_or(glm::vec<N, F>(0));
}

/// A vector of a y-up frame as seen from above.
template <class Number>
glm::vec<2, Number> xz(const glm::vec<3, Number>& vector) {
  return {vector.x, vector.z};
}

/// A box along the axes of its frame, faces included. It starts empty and grows around what it is given.
struct Aabb {
  glm::vec3 min{infinity<float>};
  glm::vec3 max{-infinity<float>};

  void enclose(const glm::vec3& point) { enclose(Aabb{point, point}); }
  void enclose(const Aabb& other) {
    min = glm::min(min, other.min);
    max = glm::max(max, other.max);
  }

  Aabb grown_by(float margin) const { return {min - margin, max + margin}; }

  bool overlaps(const Aabb& other) const {
    return min.x <= other.max.x && max.x >= other.min.x && min.y <= other.max.y && max.y >= other.min.y &&
           min.z <= other.max.z && max.z >= other.min.z;
  }

  bool operator==(const Aabb&) const = default;
};

}  // namespace support
