#pragma once

#include <span>
#include <vector>

#include "roads/spline.hpp"

namespace engine::roads {

/// Knots for a smooth road over points of the terrain, one for each. Both ends stay on the ground; between them the
/// road keeps to the grade as far as the deepest cut and the highest fill allow. Fewer than two points give none.
std::vector<SplineKnot> engineered_knots(std::span<const glm::vec3> terrain, float maximum_grade);

}  // namespace engine::roads
