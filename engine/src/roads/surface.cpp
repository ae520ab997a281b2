/*
 * Works out the height and blend weight that one road or junction gives to a point. For a road,
 * the point's projection onto the spline is held against the cross-section at that distance. For a
 * junction, the triangles of the pavement are tried first and its nearest edge second. Beside the
 * pavement the height of the edge carries on while the weight fades. Where a surface has no say
 * the result is empty, so a caller needs to compare weights only among those that do.
 */
#include "roads/surface.hpp"

#include "roads/convex_hull.hpp"

namespace engine::roads {
namespace {

// Compared with a cross product, which is twice the area of the triangle.
constexpr float least_fan_area_m2 = 1e-6f;
// Measured in shares of a triangle, not in metres. It keeps a point on the seam of two triangles
// from being lost to rounding.
constexpr float fan_edge_tolerance = 1e-4f;

/// Falls smoothly from 1 at the pavement's edge to 0 at the end of the blend.
float blend_weight(float beyond_edge_m, float blend_width_m) {
  // This avoids a division by zero. `surface_sample` has already turned away points beyond the
  // edge, so full weight is right for what is left.
  if (blend_width_m <= epsilon<float>) return 1.0f;
  const float share = std::clamp(beyond_edge_m / blend_width_m, 0.0f, 1.0f);
  // The slope is zero at both ends, so the blend meets pavement and terrain without a crease. At 1
  // m of 4 m the weight is about 0.84, and halfway it is 0.5.
  return 1.0f - (3.0f - 2.0f * share) * (share * share);
}

std::optional<float> fan_height_m(const CompiledJunction& junction, const glm::vec2& point) {
  const glm::vec3& hub = junction.pavement_centroid;
  const glm::vec2 to_point = point - xz(hub);
  for (std::size_t index = 0; index < junction.pavement.size(); ++index) {
    const glm::vec3& from = junction.pavement[index];
    const glm::vec3& to = junction.pavement[(index + 1) % junction.pavement.size()];
    const float area = cross_xz(xz(from - hub), xz(to - hub));
    // A sliver such as that of two coinciding corners would make the divisions below meaningless.
    if (std::abs(area) <= least_fan_area_m2) continue;

    // Both areas carry the same sign, which cancels, so a share is positive on the inner side
    // whichever way the corners run.
    const float from_share = cross_xz(to_point, xz(to - hub)) / area;
    const float to_share = cross_xz(xz(from - hub), to_point) / area;
    const float hub_share = 1.0f - from_share - to_share;
    if (std::min({hub_share, from_share, to_share}) >= -fan_edge_tolerance) {
      return hub_share * hub.y + from_share * from.y + to_share * to.y;
    }
  }
  return std::nullopt;
}

struct EdgePoint {
  float distance_m = infinity<float>;
  float height_m = 0.0f;
};

EdgePoint nearest_edge_point(std::span<const glm::vec3> polygon, const glm::vec2& point) {
  EdgePoint nearest;
  for (std::size_t index = 0; index < polygon.size(); ++index) {
    const glm::vec3& start = polygon[index];
    const glm::vec3 edge = polygon[(index + 1) % polygon.size()] - start;
    const float length_m2 = length_squared(xz(edge));
    // An edge without length is treated as its start point.
    const float share = length_m2 <= epsilon<float> ? 0.0f : glm::dot(point - xz(start), xz(edge)) / length_m2;
    // The share is found from above but applied to the whole edge, so it gives the height too:
    // from 2 m to 4 m, a share of 0.3 gives 2.6 m.
    const glm::vec3 on_edge = start + std::clamp(share, 0.0f, 1.0f) * edge;
    const float distance_m = glm::distance(point, xz(on_edge));
    if (distance_m < nearest.distance_m) nearest = {distance_m, on_edge.y};
  }
  return nearest;
}

}  // namespace

std::optional<RoadSurfaceSample> surface_sample(std::size_t road_index, const CompiledRoad& road,
                                                const SplineProjection& projection) {
  const float distance_m = projection.sample.distance_m;
  // The surface may be shorter than the spline, as junctions trim it.
  if (distance_m < road.surface_start_m - fit_tolerance_m || distance_m > road.surface_end_m + fit_tolerance_m) {
    return std::nullopt;
  }

  const CrossSection section = road.section_at(distance_m);
  const float offset_m = projection.lateral_offset_m;
  // With pavement from -4 m to 4 m, an offset of 5.5 m is held to 4 m and lies 1.5 m beyond the
  // edge.
  const float paved_offset_m = std::clamp(offset_m, section.left_m(), section.right_m());
  const float beyond_edge_m = std::abs(offset_m - paved_offset_m);
  const float blend_width_m = section.blend_width_m();
  // Ground ahead of an open end projects onto that end with a small offset, so the offset alone
  // would count it as paved. With a half width of 4 m and a blend of 3 m, a point 9 m straight
  // ahead is dropped.
  const bool is_past_the_end = projection.horizontal_distance_m > section.half_width_m() + blend_width_m;
  if (beyond_edge_m > blend_width_m || is_past_the_end) return std::nullopt;

  // The material is looked up at the true offset, but the height below uses the clamped one, so
  // the blend continues at the level of the pavement's edge.
  const auto surface = section.surface_under(offset_m);
  return RoadSurfaceSample{.road = road_index,
                           .structure_kind = road.definition.structure_at(distance_m),
                           .sample = projection.sample,
                           .lateral_offset_m = offset_m,
                           .horizontal_distance_m = projection.horizontal_distance_m,
                           .height_m = projection.sample.position.y + section.profile_height_m(paved_offset_m),
                           .speed_limit_m_s = road.definition.speed_limit_at(distance_m),
                           .blend_weight = blend_weight(beyond_edge_m, blend_width_m),
                           .drivable = surface && surface->drivable,
                           .material = surface ? surface->material : material::none,
                           .road_class = section.road_class()};
}

std::optional<JunctionSurfaceSample> junction_surface_at(const CompiledJunction& junction, const glm::vec2& point) {
  if (!junction.bounds_xz.contains(point)) return std::nullopt;
  // On the pavement the weight is full, and the edges matter only to points outside it.
  if (const auto height_m = fan_height_m(junction, point)) return JunctionSurfaceSample{*height_m, 1.0f};
  if (junction.blend_margin_m <= epsilon<float>) return std::nullopt;

  const EdgePoint edge = nearest_edge_point(junction.pavement, point);
  if (edge.distance_m > junction.blend_margin_m) return std::nullopt;
  return JunctionSurfaceSample{edge.height_m, blend_weight(edge.distance_m, junction.blend_margin_m)};
}

}  // namespace engine::roads
