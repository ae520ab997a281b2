/*
 * Makes road knots in two stages: heights are eased towards the grade, then each knot gets handles
 * from its neighbours. Horizontal positions stay those of the terrain.
 */
#include "roads/alignment.hpp"

#include <algorithm>

#include "roads/surface.hpp"

namespace engine::roads {
namespace {

constexpr int grading_rounds = 8;
constexpr float least_grade = 0.001f;
constexpr float least_run_m = 0.01f;

/// Catmull-Rom handles are this many times shorter than the chord between a knot's neighbours.
constexpr float chord_to_handle = 6.0f;

std::vector<glm::vec3> graded(std::span<const glm::vec3> terrain, float grade) {
  std::vector<glm::vec3> points(terrain.begin(), terrain.end());
  const auto follow = [&](std::size_t index, std::size_t leader) {
    const float rise_m = std::max(glm::length(xz(terrain[index] - terrain[leader])), least_run_m) * grade;
    const float wanted_m = std::clamp(points[index].y, points[leader].y - rise_m, points[leader].y + rise_m);
    // Applied last, so the limits on cut and fill win over the grade.
    points[index].y = std::clamp(wanted_m, terrain[index].y - deepest_cut_m, terrain[index].y + highest_fill_m);
  };

  for (int round = 0; round < grading_rounds; ++round) {
    for (std::size_t index = 1; index < points.size(); ++index) follow(index, index - 1);
    for (std::size_t index = points.size() - 1; index > 0; --index) follow(index - 1, index);
    // The sweeps may have moved the ends, so both return to the ground before the next round
    // starts from them.
    points.front() = terrain.front();
    points.back() = terrain.back();
  }
  return points;
}

}  // namespace

std::vector<SplineKnot> engineered_knots(std::span<const glm::vec3> terrain, float maximum_grade) {
  if (terrain.size() < 2) return {};
  // A negative grade would put the clamp's bounds in the wrong order.
  const std::vector<glm::vec3> points = graded(terrain, max_number(maximum_grade, least_grade));

  std::vector<SplineKnot> knots(points.size());
  for (std::size_t index = 0; index < points.size(); ++index) {
    // An end has one neighbour, so the knot itself stands in for the other. A 60 m chord gives 10
    // m handles.
    const glm::vec3 chord = points[std::min(index + 1, points.size() - 1)] - points[index == 0 ? 0 : index - 1];
    knots[index] = {points[index], chord / -chord_to_handle, chord / chord_to_handle};
  }
  return knots;
}

}  // namespace engine::roads
