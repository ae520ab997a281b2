#pragma once

#include <vector>

#include "shapes/model.hpp"
#include "support/result.hpp"

namespace tools::shapes {

/// A flat convex polygon, counter-clockwise from outside.
using Facet = std::vector<glm::vec3>;

/// The shape's surface, in the model's frame.
Result<std::vector<Facet>> facets_of(const Shape& shape);

}  // namespace tools::shapes
