/*
 * Finds the push that frees a capsule from one triangle. `closest_pair` finds where the capsule's
 * axis and the triangle come nearest, and `push_out_of_triangle` compares that gap with the
 * radius. If they overlap, `way_out` chooses the direction from the move and the gap. Each call
 * looks at one triangle alone and keeps nothing.
 */
#include "world_collision/capsule.hpp"

namespace engine::world_collision {
namespace {

constexpr float degenerate_length_m2 = 1e-8f;

/// Added to each push, so that the next pass does not find the same contact again.
constexpr float skin_m = 0.0001f;

struct Segment {
  glm::vec3 start;
  glm::vec3 end;

  glm::vec3 span() const { return end - start; }
  glm::vec3 at(float share) const { return start + span() * share; }
};

struct ClosestPair {
  glm::vec3 on_axis;
  glm::vec3 on_triangle;

  glm::vec3 gap() const { return on_axis - on_triangle; }
};

/// The Möller-Trumbore test.
std::optional<glm::vec3> piercing_point(const Segment& axis, const CollisionTriangle& triangle) {
  const glm::vec3 ab = triangle.b - triangle.a, ac = triangle.c - triangle.a;
  const glm::vec3 across_ac = glm::cross(axis.span(), ac);
  const float determinant = glm::dot(ab, across_ac);
  // An axis parallel to the triangle, or one of no length as in a sphere, has no single piercing
  // point. `closest_pair` then goes by distances.
  if (std::abs(determinant) < least_determinant) return std::nullopt;

  const glm::vec3 offset = axis.start - triangle.a;
  const glm::vec3 across_ab = glm::cross(offset, ab);
  // The first two are the weights of the edges to b and c, the third is the share of the way along
  // the axis.
  const glm::vec3 shares =
      glm::vec3(glm::dot(offset, across_ac), glm::dot(axis.span(), across_ab), glm::dot(ac, across_ab)) / determinant;
  const bool is_inside = shares.x >= 0.0f && shares.y >= 0.0f && shares.x + shares.y <= 1.0f;
  if (!is_inside || shares.z < 0.0f || shares.z > 1.0f) return std::nullopt;
  return axis.at(shares.z);
}

// Solves for the axis first and then for the edge. Where the edge's share leaves 0 to 1, its end
// is fixed and the axis solved again. For an axis from (0, 0, 0) to (0, 2, 0) and an edge from (1,
// 1, 0) to (3, 1, 0), the edge's share is -0.5, so the pair is (0, 1, 0) and the edge's start.
ClosestPair closest_to_edge(const Segment& axis, const Segment& edge) {
  const glm::vec3 offset = axis.start - edge.start;
  const float axis_m2 = length_squared(axis.span()), edge_m2 = length_squared(edge.span());
  const float along_axis = glm::dot(axis.span(), offset), along_edge = glm::dot(edge.span(), offset);
  if (axis_m2 <= degenerate_length_m2) {
    return {axis.start, edge_m2 <= degenerate_length_m2 ? edge.start : edge.at(unit_clamp(along_edge / edge_m2))};
  }
  const ClosestPair at_edge_start{axis.at(unit_clamp(-along_axis / axis_m2)), edge.start};
  if (edge_m2 <= degenerate_length_m2) return at_edge_start;

  const float alignment = glm::dot(axis.span(), edge.span());
  const float determinant = axis_m2 * edge_m2 - alignment * alignment;
  const bool are_parallel = std::abs(determinant) <= degenerate_length_m2;
  // Parallel lines would divide by about zero. Any point of the axis will do to begin with, since
  // the cases below correct it at the edge's ends.
  const float axis_share =
      are_parallel ? 0.0f : unit_clamp((alignment * along_edge - along_axis * edge_m2) / determinant);
  const float edge_share = (alignment * axis_share + along_edge) / edge_m2;
  if (edge_share < 0.0f) return at_edge_start;
  if (edge_share > 1.0f) return {axis.at(unit_clamp((alignment - along_axis) / axis_m2)), edge.at(1.0f)};
  return {axis.at(axis_share), edge.at(edge_share)};
}

ClosestPair closest_pair(const Segment& axis, const CollisionTriangle& triangle) {
  if (const auto point = piercing_point(axis, triangle)) return {*point, *point};

  const auto& [a, b, c, surface, solid] = triangle;
  // An axis that does not pierce the triangle is nearest to it at one of its own ends or along one
  // of the three edges.
  return std::ranges::min({ClosestPair{axis.start, closest_point_on_triangle(axis.start, a, b, c)},
                           ClosestPair{axis.end, closest_point_on_triangle(axis.end, a, b, c)},
                           closest_to_edge(axis, {a, b}), closest_to_edge(axis, {b, c}), closest_to_edge(axis, {c, a})},
                          {}, [](const ClosestPair& pair) { return length_squared(pair.gap()); });
}

glm::vec3 way_out(const Capsule& capsule, const CapsuleMove& move, const ClosestPair& pair, const glm::vec3& normal) {
  const float side_before = glm::dot(move.from - pair.on_triangle, normal);
  const float side_now = glm::dot(capsule.centre - pair.on_triangle, normal);
  // The sides are those of the capsule's centre. From 0.3 before to -0.1 now it has crossed, so
  // the push follows the normal although the gap may point the other way. A start almost in the
  // plane has no clear side and is left to the gap.
  if (std::abs(side_before) > touching_distance_m && std::signbit(side_before) != std::signbit(side_now)) {
    return side_before > 0.0f ? normal : -normal;
  }

  const float distance = glm::length(pair.gap());
  if (distance > touching_distance_m) return pair.gap() / distance;
  // The axis touches the triangle, so the gap has no direction. The push then goes against the
  // move.
  return glm::dot(move.to - move.from, normal) > 0.0f ? -normal : normal;
}

}  // namespace

glm::vec3 push_out_of_triangle(const Capsule& capsule, const CapsuleMove& move, const CollisionTriangle& triangle) {
  const Segment axis{capsule.centre - capsule.half_axis(), capsule.centre + capsule.half_axis()};
  const ClosestPair pair = closest_pair(axis, triangle);
  const float distance = glm::length(pair.gap());
  // Negated so that a distance that is not a number gives no push either.
  if (!(distance < capsule.radius)) return {};
  return way_out(capsule, move, pair, triangle.normal()) * ((capsule.radius - distance) + skin_m);
}

}  // namespace engine::world_collision
