#pragma once

#include <cstddef>
#include <vector>

#include "support/result.hpp"
#include "support/vectors.hpp"

namespace engine::roads {

/// A point that a spline passes through. Its handles are offsets from its position.
struct SplineKnot {
  glm::vec3 position;
  glm::vec3 in_handle;
  glm::vec3 out_handle;
  float roll_rad = 0.0f;  ///< about the tangent

  bool operator==(const SplineKnot&) const = default;
};

/// One curve of a spline, for a parameter from 0 to 1.
struct CubicBezier {
  glm::vec3 p0, p1, p2, p3;

  /// One coordinate of a point, or all three.
  template <class Value>
  static Value blend(const Value& v0, const Value& v1, const Value& v2, const Value& v3, float t) {
    const float u = 1.0f - t;
    return v0 * (u * u * u) + v1 * (3.0f * u * u * t) + v2 * (3.0f * u * t * t) + v3 * (t * t * t);
  }

  glm::vec3 point(float t) const { return blend(p0, p1, p2, p3, t); }
  float coordinate(glm::length_t axis, float t) const { return blend(p0[axis], p1[axis], p2[axis], p3[axis], t); }

  glm::vec3 derivative(float t) const {
    const float u = 1.0f - t;
    return (p1 - p0) * (3.0f * u * u) + (p2 - p1) * (6.0f * u * t) + (p3 - p2) * (3.0f * t * t);
  }
};

/// A chain of cubic Bézier curves, one from each knot to the next.
struct SplineDefinition {
  std::vector<SplineKnot> knots;
  bool closed = false;  ///< one more curve leads from the last knot back to the first

  Result<> validate() const;

  std::size_t curve_count() const { return closed ? knots.size() : knots.size() - 1; }
  const SplineKnot& end_knot(std::size_t curve) const { return knots[curve + 1 == knots.size() ? 0 : curve + 1]; }

  CubicBezier curve(std::size_t index) const {
    const SplineKnot& from = knots[index];
    const SplineKnot& to = end_knot(index);
    return {from.position, from.position + from.out_handle, to.position + to.in_handle, to.position};
  }

  bool operator==(const SplineDefinition&) const = default;
};

/// A point of a spline, with the axes of something that travels along it.
struct SplineSample {
  glm::vec3 position;
  glm::vec3 tangent;
  glm::vec3 right;  ///< horizontal until the spline rolls
  glm::vec3 up;
  float distance_m = 0.0f;
};

/// The point of one curve at parameter `t`, reported as lying at `distance_m`.
SplineSample evaluate_curve(const SplineDefinition& spline, std::size_t curve, float t, float distance_m);

}  // namespace engine::roads
