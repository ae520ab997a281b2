/*
 * Checks spline definitions and turns a parameter on one curve into a position with a tangent,
 * right and up axis. The tangent comes from the derivative, or from chords where that is too
 * short. The right axis is laid level, the up axis follows from the two, and the roll then turns
 * both about the tangent. Evaluation expects a definition that has passed `validate` and a curve
 * index below `curve_count`.
 */
#include "roads/spline.hpp"

#include <algorithm>

namespace engine::roads {
namespace {

constexpr float tangent_probe_step = 1.0f / 30.0f;

// The limit applies to the squared length, so a vector shorter than about 0.00035 gives no
// direction.
bool gives_direction(const glm::vec3& vector) { return length_squared(vector) > epsilon<float> && is_finite(vector); }

/// Where the derivative vanishes, as it does at a knot without handles, nearby chords stand in for it.
glm::vec3 chord_direction(const CubicBezier& bezier, float t) {
  const glm::vec3 here = bezier.point(t);
  const glm::vec3 ahead = bezier.point(std::clamp(t + tangent_probe_step, 0.0f, 1.0f));
  const glm::vec3 behind = bezier.point(std::clamp(t - tangent_probe_step, 0.0f, 1.0f));
  // The widest nearby chord is tried first. At t = 0 `behind` equals `here`, so that chord reaches
  // forward only.
  for (const glm::vec3& chord : {ahead - behind, ahead - here, here - behind, bezier.p3 - bezier.p0}) {
    if (gives_direction(chord)) return chord;
  }
  return {0.0f, 0.0f, 1.0f};
}

}  // namespace

// `curve_count` subtracts one from an unsigned size, which would wrap around without any knots.
Result<> SplineDefinition::validate() const {
  if (knots.size() < 2) return failure("a spline requires at least two knots");
  for (std::size_t index = 0; index < knots.size(); ++index) {
    const auto& [position, in_handle, out_handle, roll_rad] = knots[index];
    if (!is_finite(position) || !is_finite(in_handle) || !is_finite(out_handle) || !std::isfinite(roll_rad)) {
      return failure("spline knot {} contains a non-finite value", index);
    }
  }
  return {};
}

[[gnu::flatten]] SplineSample evaluate_curve(const SplineDefinition& spline, std::size_t curve, float t,
                                             float distance_m) {
  const CubicBezier bezier = spline.curve(curve);
  const float on_curve = std::clamp(t, 0.0f, 1.0f);

  const glm::vec3 derivative = bezier.derivative(on_curve);
  const glm::vec3 tangent =
      glm::normalize(gives_direction(derivative) ? derivative : chord_direction(bezier, on_curve));
  // Level and square to the tangent: a tangent along +z gives right +x and up +y. A vertical
  // tangent has no level part, so +x stands in.
  const glm::vec3 right = try_normalize(glm::vec3(tangent.z, 0.0f, -tangent.x)).value_or(glm::vec3(1.0f, 0.0f, 0.0f));
  SplineSample sample{bezier.point(on_curve), tangent, right, normalize_or_zero(glm::cross(tangent, right)),
                      distance_m};

  const float start_roll_rad = spline.knots[curve].roll_rad;
  const float roll_rad = start_roll_rad + (spline.end_knot(curve).roll_rad - start_roll_rad) * t;
  if (std::abs(roll_rad) > epsilon<float>) {
    const glm::quat roll = glm::angleAxis(roll_rad, tangent);
    sample.right = roll * sample.right;
    sample.up = roll * sample.up;
  }
  return sample;
}

}  // namespace engine::roads
