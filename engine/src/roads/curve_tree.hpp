#pragma once

#include <cstddef>
#include <vector>

#include "roads/spline.hpp"
#include "support/rect.hpp"

namespace engine::roads {

/// Nested bounds around the curves of a spline, seen from above, so that a query meets only the curves near it.
class CurveTree {
 public:
  explicit CurveTree(const SplineDefinition& spline);

  /// False only when no point of the spline lies in the rectangle.
  bool may_enter(const Rect& rect) const { return may_enter(rect, root()); }

  /// Calls `measure(curve)` for every curve that might come as near to the point as the nearest one so far, likely
  /// curves first. `measure` answers with the squared distance of that nearest one.
  template <class Measure>
  void search(const glm::vec2& point, const Measure& measure) const {
    search(point, measure, root(), infinity<float>);
  }

 private:
  /// A run of curves. Its bounds are followed by those of its first half and all below that, then by its second half.
  struct Node {
    std::size_t index;
    std::size_t first_curve;
    std::size_t curve_count;

    Node first_half() const { return {index + 1, first_curve, curve_count / 2}; }
    Node second_half() const {
      const std::size_t half = curve_count / 2;
      return {index + 2 * half, first_curve + half, curve_count - half};
    }
  };

  Node root() const { return {0, 0, (bounds_.size() + 1) / 2}; }
  Rect build(const SplineDefinition& spline, const Node& node);
  bool may_enter(const Rect& rect, const Node& node) const;

  template <class Measure>
  float search(const glm::vec2& point, const Measure& measure, const Node& node, float nearest_m2) const {
    if (node.curve_count == 1) return measure(node.first_curve);

    Node near = node.first_half(), far = node.second_half();
    float near_m2 = bounds_[near.index].squared_distance_to(point);
    float far_m2 = bounds_[far.index].squared_distance_to(point);
    if (far_m2 < near_m2) {
      std::swap(near, far);
      std::swap(near_m2, far_m2);
    }
    if (near_m2 <= nearest_m2) nearest_m2 = search(point, measure, near, nearest_m2);
    if (far_m2 <= nearest_m2) nearest_m2 = search(point, measure, far, nearest_m2);
    return nearest_m2;
  }

  std::vector<Rect> bounds_;
};

}  // namespace engine::roads
