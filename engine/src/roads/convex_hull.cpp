/*
 * Finds the outline of scattered points with Andrew's monotone chain. Sorting by x and then z lets
 * one pass forward and one backward each build one side of the hull.
 */
#include "roads/convex_hull.hpp"

#include <algorithm>

namespace engine::roads {
namespace {

constexpr float same_point_m2 = 1e-8f;
constexpr float least_turn_m2 = 1e-5f;

/// Appends the side of the hull that lies to the right of the sorted points, short of its last corner.
template <class Iterator>
void append_chain(std::vector<glm::vec3>& hull, Iterator first, Iterator last) {
  const std::size_t start = hull.size();
  for (Iterator point = first; point != last; ++point) {
    // Drops corners that turn clockwise or hardly at all. Counting from `start` keeps the second
    // chain from eating into the first.
    while (hull.size() >= start + 2) {
      const glm::vec2 before = xz(hull[hull.size() - 2]);
      if (!(cross_xz(xz(hull.back()) - before, xz(*point) - before) <= least_turn_m2)) break;
      hull.pop_back();
    }
    hull.push_back(*point);
  }
  // The last corner opens the other chain, so keeping it would list it twice.
  hull.pop_back();
}

}  // namespace

std::vector<glm::vec3> convex_hull_xz(std::vector<glm::vec3> points) {
  std::ranges::stable_sort(
      points, {}, [](const glm::vec3& point) { return std::pair(total_order_key(point.x), total_order_key(point.z)); });
  const auto coincide = [](const glm::vec3& a, const glm::vec3& b) {
    return length_squared(xz(b - a)) <= same_point_m2;
  };
  // The first point of a coinciding run survives, and its height with it.
  points.erase(std::unique(points.begin(), points.end(), coincide), points.end());
  if (points.size() < 3) return points;

  std::vector<glm::vec3> hull;
  append_chain(hull, points.begin(), points.end());
  append_chain(hull, points.rbegin(), points.rend());
  return hull;
}

}  // namespace engine::roads
