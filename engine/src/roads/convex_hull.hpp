#pragma once

#include <vector>

#include "support/vectors.hpp"

namespace engine::roads {

/// Twice the signed area of the triangle that two vectors of the ground plane span; positive counter-clockwise.
inline float cross_xz(const glm::vec2& a, const glm::vec2& b) { return a.x * b.y - a.y * b.x; }

/// The corners of the points' outline seen from above, counter-clockwise, each with its own height. Points that
/// enclose no area give fewer than three.
std::vector<glm::vec3> convex_hull_xz(std::vector<glm::vec3> points);

}  // namespace engine::roads
