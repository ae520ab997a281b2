#pragma once

#include <ostream>

#include <gmock/gmock.h>

#include "support/vectors.hpp"

namespace glm {

inline void PrintTo(const vec3& vector, std::ostream* out) {
  *out << '(' << vector.x << ", " << vector.y << ", " << vector.z << ')';
}

}  // namespace glm

namespace kit {

/// Matches a vector within `tolerance` of the expected one.
inline auto is_near(const glm::vec3& expected, float tolerance = 1e-3f) {
  const auto distance = [expected](const glm::vec3& actual) { return glm::distance(actual, expected); };
  return testing::ResultOf("distance from " + testing::PrintToString(expected), distance, testing::Le(tolerance));
}

}  // namespace kit
