#include "world_collision/triangle.hpp"

#include <algorithm>

namespace engine::world_collision {
namespace {

/// The height of the triangle on the vertical line through a point, if the line meets it.
std::optional<float> ground_height_at(const CollisionTriangle& triangle, const glm::vec3& point) {
  const auto& [a, b, c, surface, solid] = triangle;
  const float determinant = (b.z - c.z) * (a.x - c.x) + (c.x - b.x) * (a.z - c.z);
  if (std::abs(determinant) <= least_determinant) return std::nullopt;

  const float a_share = ((b.z - c.z) * (point.x - c.x) + (c.x - b.x) * (point.z - c.z)) / determinant;
  const float b_share = ((c.z - a.z) * (point.x - c.x) + (a.x - c.x) * (point.z - c.z)) / determinant;
  const float c_share = 1.0f - a_share - b_share;
  if (!(a_share >= -edge_tolerance && b_share >= -edge_tolerance && c_share >= -edge_tolerance)) return std::nullopt;
  return c_share * c.y + (a_share * a.y + b_share * b.y);
}

/// The same, measured from one corner, which keeps a level roof exactly level.
std::optional<float> object_height_at(const CollisionTriangle& triangle, const glm::vec3& point) {
  const glm::vec3 ab = triangle.b - triangle.a, ac = triangle.c - triangle.a, offset = point - triangle.a;
  const float determinant = ab.x * ac.z - ac.x * ab.z;
  if (std::abs(determinant) < least_determinant) return std::nullopt;

  const float b_share = (ac.z * offset.x - ac.x * offset.z) / determinant;
  const float c_share = (ab.x * offset.z - ab.z * offset.x) / determinant;
  const bool is_inside =
      b_share >= -edge_tolerance && c_share >= -edge_tolerance && b_share + c_share <= 1 + edge_tolerance;
  if (!is_inside) return std::nullopt;
  return triangle.a.y + b_share * ab.y + c_share * ac.y;
}

std::optional<StaticSphereContact> sphere_contact(const CollisionTriangle& triangle, const glm::vec3& centre,
                                                  float radius) {
  const glm::vec3 point = closest_point_on_triangle(centre, triangle.a, triangle.b, triangle.c);
  const float distance = glm::length(centre - point);
  if (!(radius > distance)) return std::nullopt;
  if (distance > touching_distance_m) {
    return StaticSphereContact{point, (centre - point) / distance, radius - distance, triangle.surface};
  }
  const glm::vec3 normal = triangle.normal();
  const bool is_in_front = glm::dot(centre - triangle.a, normal) >= 0.0f;
  return StaticSphereContact{point, is_in_front ? normal : -normal, radius - distance, triangle.surface};
}

}  // namespace

std::optional<StaticRayHit> raycast_down_in_triangles(std::span<const CollisionTriangle> triangles,
                                                      const glm::vec3& origin, float tolerance_m, float max_distance) {
  std::optional<StaticRayHit> nearest;
  for (const CollisionTriangle& triangle : triangles) {
    const bool is_object = triangle.surface == CollisionSurface::WorldObject;
    const auto height_m = is_object ? object_height_at(triangle, origin) : ground_height_at(triangle, origin);
    if (!height_m) continue;
    const float drop_m = origin.y - *height_m;
    if (drop_m < -tolerance_m || drop_m > max_distance) continue;
    const float distance = max_number(0.0f, drop_m);
    if (!nearest || distance < nearest->distance) {
      nearest = {{origin.x, *height_m, origin.z}, triangle.normal(), distance, triangle.surface};
    }
  }
  return nearest;
}

// Finds which corner, edge or face the point lies over, from how far along ab and ac it is as seen from each corner.
glm::vec3 closest_point_on_triangle(const glm::vec3& point, const glm::vec3& a, const glm::vec3& b,
                                    const glm::vec3& c) {
  const glm::vec3 ab = b - a, ac = c - a;
  const float ab_from_a = glm::dot(ab, point - a), ac_from_a = glm::dot(ac, point - a);
  if (ab_from_a <= 0.0f && ac_from_a <= 0.0f) return a;

  const float ab_from_b = glm::dot(ab, point - b), ac_from_b = glm::dot(ac, point - b);
  if (ab_from_b >= 0.0f && ac_from_b <= ab_from_b) return b;

  const float c_weight = ab_from_a * ac_from_b - ab_from_b * ac_from_a;
  if (c_weight <= 0.0f && ab_from_a >= 0.0f && ab_from_b <= 0.0f) return a + ab * (ab_from_a / (ab_from_a - ab_from_b));

  const float ab_from_c = glm::dot(ab, point - c), ac_from_c = glm::dot(ac, point - c);
  if (ac_from_c >= 0.0f && ab_from_c <= ac_from_c) return c;

  const float b_weight = ab_from_c * ac_from_a - ab_from_a * ac_from_c;
  if (b_weight <= 0.0f && ac_from_a >= 0.0f && ac_from_c <= 0.0f) return a + ac * (ac_from_a / (ac_from_a - ac_from_c));

  const float a_weight = ab_from_b * ac_from_c - ab_from_c * ac_from_b;
  const float past_b = ac_from_b - ab_from_b, short_of_c = ab_from_c - ac_from_c;
  if (a_weight <= 0.0f && past_b >= 0.0f && short_of_c >= 0.0f) return b + (c - b) * (past_b / (past_b + short_of_c));

  const float scale = 1.0f / (a_weight + b_weight + c_weight);
  return a + ab * (b_weight * scale) + ac * (c_weight * scale);
}

std::optional<StaticSphereContact> deepest_sphere_contact_in_triangles(std::span<const CollisionTriangle> triangles,
                                                                       const glm::vec3& centre, float radius) {
  std::optional<StaticSphereContact> deepest;
  for (const CollisionTriangle& triangle : triangles) {
    const auto contact = sphere_contact(triangle, centre, radius);
    if (contact && (!deepest || contact->depth >= deepest->depth)) deepest = contact;
  }
  return deepest;
}

}  // namespace engine::world_collision
