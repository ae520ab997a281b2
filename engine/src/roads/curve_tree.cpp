/*
 * Builds and queries a binary tree of rectangles around the curves of a spline, kept in one flat
 * array with each parent ahead of its halves. A query gives up on a whole run of curves as soon as
 * its rectangle misses.
 */
#include "roads/curve_tree.hpp"

#include <algorithm>

namespace engine::roads {
namespace {

/// A curve lies within its control points, but a computed point may stray by this share of its coordinates.
constexpr float rounding_allowance = 16 * epsilon<float>;

Rect bounds_of(const CubicBezier& bezier) {
  Rect bounds;
  for (const glm::vec3& control : {bezier.p0, bezier.p1, bezier.p2, bezier.p3}) bounds.enclose(xz(control));
  const glm::vec2 largest = glm::max(glm::abs(bounds.min), glm::abs(bounds.max));
  // Float rounding grows with the size of the coordinates, so the margin does too.
  return bounds.grown_by(std::max(largest.x, largest.y) * rounding_allowance);
}

}  // namespace

// A tree with n leaves has 2n - 1 nodes: 3 curves take 5 rectangles, with the halves of the root
// at 1 and 2 and the leaves of the second half at 3 and 4. `root` recovers n from this size.
CurveTree::CurveTree(const SplineDefinition& spline) : bounds_(2 * spline.curve_count() - 1) { build(spline, root()); }

Rect CurveTree::build(const SplineDefinition& spline, const Node& node) {
  if (node.curve_count == 1) return bounds_[node.index] = bounds_of(spline.curve(node.first_curve));

  Rect bounds = build(spline, node.first_half());
  bounds.enclose(build(spline, node.second_half()));
  return bounds_[node.index] = bounds;
}

bool CurveTree::may_enter(const Rect& rect, const Node& node) const {
  if (!bounds_[node.index].overlaps(rect)) return false;
  return node.curve_count == 1 || may_enter(rect, node.first_half()) || may_enter(rect, node.second_half());
}

}  // namespace engine::roads
