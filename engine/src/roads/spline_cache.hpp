#pragma once

#include <array>
#include <vector>

#include "roads/curve_tree.hpp"
#include "roads/spline.hpp"

namespace engine::roads {

/// The point of a spline that is nearest to a place, seen from above.
struct SplineProjection {
  SplineSample sample;
  float horizontal_distance_m = 0.0f;
  float lateral_offset_m = 0.0f;  ///< of the place, positive to the right
};

/// How far along one curve its evenly spaced parameters lie, measured over the chords between them.
struct CurveCache {
  static constexpr int steps = 30;

  std::array<float, steps + 1> arc_lengths_m{};

  float length_m() const { return arc_lengths_m.back(); }

  /// For an arc length from 0 to `length_m`.
  float parameter_at(float arc_length_m) const;
};

/// A valid spline, made ready for questions in metres. They allocate nothing and may come from any thread.
class SplineCache {
 public:
  static Result<SplineCache> build(SplineDefinition definition);

  const SplineDefinition& definition() const { return definition_; }
  float total_length_m() const { return curve_starts_m_.back(); }

  /// Where a distance lies on the spline, so that its position and its sample can be asked for apart.
  struct Place {
    std::size_t curve;
    float t;
    float distance_m;
  };

  /// A distance beyond the ends is clamped on an open spline and wraps around a closed one. The curve of a nearby
  /// place can be given as a guess, which spares the search when it holds the distance.
  Place place_at(float distance_m, std::size_t guessed_curve = 0) const;

  SplineSample evaluate_distance(float distance_m) const { return evaluate(place_at(distance_m)); }
  SplineSample evaluate(const Place& place) const;

  /// The position of `evaluate_distance`, without the cost of the axes.
  glm::vec3 position_at(float distance_m) const { return position_at(place_at(distance_m)); }
  glm::vec3 position_at(const Place& place) const;

  /// Only the curve with the nearest coarse sample is refined, so near a knot the answer can be a little off.
  SplineProjection nearest_point_xz(float x, float z) const;

  /// The distance of the sample of `nearest_point_xz`, without the cost of its axes.
  float nearest_distance_xz(float x, float z) const;

  /// False only when no point of the spline lies in the rectangle.
  bool may_enter(const Rect& rect) const { return tree_.may_enter(rect); }

 private:
  /// The curve and parameter nearest to a finite point, and its squared distance.
  struct Nearest {
    std::size_t curve;
    float t;
    float distance_m2;
  };

  explicit SplineCache(SplineDefinition definition) : definition_(std::move(definition)), tree_(definition_) {}

  float distance_on_spline(float distance_m) const;
  Nearest nearest_to(const glm::vec2& point) const;
  float distance_at(std::size_t curve, float t) const;

  SplineDefinition definition_;
  CurveTree tree_;
  std::vector<CurveCache> curves_;
  std::vector<float> curve_starts_m_;  ///< ends with the total length
};

}  // namespace engine::roads
