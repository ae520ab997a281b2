#include "roads/collision.hpp"

#include <optional>

#include "planet/sampling.hpp"
#include "support/functional.hpp"

namespace engine::roads {
namespace {

constexpr glm::vec3 up(0.0f, 1.0f, 0.0f);

constexpr float segments_per_m = 0.5f;
constexpr float window_margin_m = 2.0f;

/// How far the bounds of a segment or a pier can reach beyond those of the cross-sections along the spline.
constexpr float facet_overhang_m = 4.0f;

/// How much longer than a unit a sample's axis can come out.
constexpr float axis_allowance = 1.0f + 1.0f / 256;

/// Whether stations and surfaces are culled by their positions before their costlier parts are worked out.
enum class Culling : bool { None, ByPosition };

constexpr float pier_offset_share = 0.32f;  ///< of the road's half width
constexpr float pier_half_side_m = 0.75f;
constexpr float least_pier_height_m = 0.5f;

/// Takes faces, and keeps those that have an area and overlap the rectangle.
struct Faces {
  const Rect& rect;
  std::vector<RoadCollisionTriangle>& triangles;

  void append_triangle(const glm::vec3& a, const glm::vec3& b, const glm::vec3& c, RoadCollisionTag tag) const {
    const Rect bounds{glm::min(glm::min(xz(a), xz(b)), xz(c)), glm::max(glm::max(xz(a), xz(b)), xz(c))};
    if (!bounds.overlaps(rect)) return;
    const glm::vec3 area = glm::cross(b - a, c - a);
    if (!is_finite(area) || length_squared(area) <= epsilon<float>) return;
    triangles.push_back({{a, b, c}, area / glm::length(area), tag});
  }

  /// Seen from outside with its first edge nearest, a quad's corners come left, right, far left, far right.
  void append_collision_quad(const std::array<glm::vec3, 4>& corners, RoadCollisionTag tag) const {
    append_triangle(corners[0], corners[2], corners[1], tag);
    append_triangle(corners[1], corners[2], corners[3], tag);
  }

  /// The faces that a structure's outline sweeps from one station to the next, one for each of the `edges`.
  template <std::size_t Corners, std::size_t Edges>
  void sweep(const std::array<glm::vec3, Corners>& from, const std::array<glm::vec3, Corners>& to,
             const std::pair<int, int> (&edges)[Edges], RoadCollisionTag tag) const {
    for (const auto& [left, right] : edges) append_collision_quad({from[left], from[right], to[left], to[right]}, tag);
  }
};

glm::vec3 levelled(const glm::vec3& direction) { return normalize_or_zero(glm::vec3(direction.x, 0.0f, direction.z)); }

/// Whether a quad of surface may reach the rectangle, judged before the heights of its corners are worked out: they
/// move the corners, seen from above, by less than the road's overhang.
bool may_reach(const Faces& faces, const CompiledRoad& road, const RoadStation& from, const RoadStation& to,
               const RoadProfileSurface& near, const RoadProfileSurface& far) {
  Rect bounds;
  for (const auto& [station, offset_m] :
       {std::pair{&from, near.left_m}, {&from, near.right_m}, {&to, far.left_m}, {&to, far.right_m}}) {
    bounds.enclose(xz(station->sample.position + offset_m * station->sample.right));
  }
  return bounds.grown_by(road.overhang_m).overlaps(faces.rect);
}

void append_surfaces(const Faces& faces, const CompiledRoad& road, const RoadStation& from, const RoadStation& to,
                     Culling culling) {
  for (std::size_t index = 0; index < from.section.surface_count(); ++index) {
    const RoadProfileSurface near = from.section.profile_surface(index);
    const RoadProfileSurface far = to.section.profile_surface(index);
    if (culling == Culling::ByPosition && !may_reach(faces, road, from, to, near, far)) continue;
    faces.append_collision_quad(
        {from.point(near.left_m), from.point(near.right_m), to.point(far.left_m), to.point(far.right_m)},
        RoadCollisionTag::Surface);
  }
}

void append_deck(const Faces& faces, const Bridge& bridge, const RoadStation& from, const RoadStation& to) {
  enum { TopLeft, TopRight, UnderLeft, UnderRight };
  const auto outline = [&](const RoadStation& station) {
    const glm::vec3 left = station.left_edge(), right = station.right_edge();
    const glm::vec3 depth = bridge.deck_thickness_m * up;
    return std::array{left, right, left - depth, right - depth};
  };
  faces.sweep(outline(from), outline(to), {{UnderLeft, TopLeft}, {TopRight, UnderRight}, {UnderRight, UnderLeft}},
              RoadCollisionTag::Bridge);
}

void append_walls(const Faces& faces, const Walled& walled, const RoadStation& from, const RoadStation& to) {
  enum { FloorLeft, FloorRight, CeilingLeft, CeilingRight, FootLeft, FootRight, RoofLeft, RoofRight };
  const auto outline = [&](const RoadStation& station) {
    const glm::vec3 left = station.left_edge(), right = station.right_edge();
    const glm::vec3 ceiling = walled.wall_height_m * up;
    const glm::vec3 roof = (walled.wall_height_m + walled.wall_thickness_m) * up;
    const glm::vec3 wall = walled.wall_thickness_m * levelled(station.sample.right);
    return std::array{left,        right,        left + ceiling,     right + ceiling,
                      left - wall, right + wall, left + roof - wall, right + roof + wall};
  };
  faces.sweep(outline(from), outline(to),
              {{CeilingLeft, FloorLeft},
               {FloorRight, CeilingRight},
               {CeilingRight, CeilingLeft},
               {FootLeft, RoofLeft},
               {RoofRight, FootRight},
               {RoofLeft, RoofRight},
               {FloorLeft, FootLeft},
               {FootRight, FloorRight}},
              RoadCollisionTag::Walled);
}

/// The stretch of a road that is cut into segments for one query.
struct Window {
  float start_m;
  float end_m;
};

Window window_around(const CompiledRoad& road, const Rect& rect) {
  const float nearest_m = road.spline.nearest_distance_xz(rect.centre().x, rect.centre().y);
  const float reach_m = road.influence_m + rect.half_diagonal() + window_margin_m;
  return {std::max(road.surface_start_m, nearest_m - reach_m), std::min(road.surface_end_m, nearest_m + reach_m)};
}

/// Bounds around everything that a road has at a station.
Rect bounds_across(const CompiledRoad& road, const SplineSample& sample) {
  const glm::vec2 reach = glm::abs(xz(sample.right)) * road.half_width_m + road.overhang_m;
  return {xz(sample.position) - reach, xz(sample.position) + reach};
}

/// Bounds that hold `bounds_across` of the station at a place, grown by `beyond_m`, found from its position alone.
/// The axes of a sample are unit vectors, which rounding may stretch a little.
Rect bounds_around(const CompiledRoad& road, const SplineCache::Place& place, float beyond_m) {
  const float reach_m = road.half_width_m * axis_allowance + road.overhang_m + beyond_m;
  return Rect::around(xz(road.spline.position_at(place)), reach_m);
}

void append_segment(const Faces& faces, const CompiledRoad& road, const RoadStation& from, const RoadStation& to,
                    float middle_m, Culling culling) {
  Rect bounds = bounds_across(road, from.sample);
  bounds.enclose(bounds_across(road, to.sample));
  if (!bounds.overlaps(faces.rect)) return;

  append_surfaces(faces, road, from, to, culling);
  match(
      road.definition.structure_at(middle_m), [](AtGrade) {},
      [&](const Bridge& bridge) { append_deck(faces, bridge, from, to); },
      [&](const Walled& walled) { append_walls(faces, walled, from, to); });
}

void append_segments(const Faces& faces, const CompiledRoad& road, const Window& window, Culling culling) {
  const float length_m = window.end_m - window.start_m;
  const auto count = saturating_cast<std::size_t>(std::ceil(length_m * segments_per_m));
  const auto distance_of = [&](std::size_t station) {
    return window.start_m + static_cast<float>(station) / static_cast<float>(count) * length_m;
  };
  const auto middle_of = [&](std::size_t segment) { return (distance_of(segment) + distance_of(segment + 1)) / 2; };

  if (culling == Culling::None) {
    RoadStation to = road.station_at(distance_of(0));
    for (std::size_t segment = 0; segment < count; ++segment) {
      const RoadStation from = std::exchange(to, road.station_at(distance_of(segment + 1)));
      append_segment(faces, road, from, to, middle_of(segment), culling);
    }
    return;
  }

  // The axes and cross-section of a station are worked out only for the segments that may reach the rectangle.
  std::size_t curve = 0;
  const auto place_of = [&](std::size_t station) {
    const SplineCache::Place place = road.spline.place_at(distance_of(station), curve);
    curve = place.curve;
    return place;
  };
  SplineCache::Place to_place = place_of(0);
  Rect to_bounds = bounds_around(road, to_place, 0.0f);
  std::optional<RoadStation> from, to;
  std::size_t to_index = count + 1;
  for (std::size_t segment = 0; segment < count; ++segment) {
    const SplineCache::Place from_place = std::exchange(to_place, place_of(segment + 1));
    Rect bounds = std::exchange(to_bounds, bounds_around(road, to_place, 0.0f));
    bounds.enclose(to_bounds);
    if (!bounds.overlaps(faces.rect)) continue;

    if (to_index == segment) {
      from = to;
    } else {
      from.emplace(road.station_at(from_place));
    }
    to.emplace(road.station_at(to_place));
    to_index = segment + 1;
    append_segment(faces, road, *from, *to, middle_of(segment), culling);
  }
}

/// A square column from `top` down to the planet's own ground. It has no bottom face.
void append_pier(const Faces& faces, const glm::vec3& top, const SplineSample& road,
                 const planet::PlanetLocalFrame& frame) {
  if (!Rect::around(xz(top), facet_overhang_m).overlaps(faces.rect)) return;
  const float foot_m = planet::planetary_height_at(frame, top.x, top.z);
  if (!std::isfinite(foot_m) || foot_m + least_pier_height_m >= top.y) return;

  const glm::vec3 ahead = pier_half_side_m * levelled(road.tangent);
  const glm::vec3 right = pier_half_side_m * levelled(road.right);
  const glm::vec3 back_left = top - ahead - right, front_left = top + ahead - right;
  const glm::vec3 back_right = top - ahead + right, front_right = top + ahead + right;

  const auto append_side = [&](const glm::vec3& from, const glm::vec3& to) {
    faces.append_collision_quad({{{from.x, foot_m, from.z}, from, {to.x, foot_m, to.z}, to}}, RoadCollisionTag::Bridge);
  };
  append_side(back_left, front_left);
  append_side(front_right, back_right);
  append_side(back_right, back_left);
  append_side(front_left, front_right);
  faces.append_collision_quad({back_left, back_right, front_left, front_right}, RoadCollisionTag::Bridge);
}

/// The two piers under a station of a bridge.
void append_station_piers(const Faces& faces, const Bridge& bridge, const RoadStation& station,
                          const planet::PlanetLocalFrame& frame) {
  const float offset_m = pier_offset_share * ((station.section.right_m() - station.section.left_m()) / 2);
  for (const float side_m : {-offset_m, offset_m}) {
    append_pier(faces, station.point(side_m) - bridge.deck_thickness_m * up, station.sample, frame);
  }
}

void append_piers(const Faces& faces, const CompiledRoad& road, const Window& window,
                  const planet::PlanetLocalFrame& frame, Culling culling) {
  std::size_t curve = 0;
  for (const RoadStructureSpan& span : road.definition.structures) {
    const auto* bridge = std::get_if<Bridge>(&span.kind);
    if (!bridge) continue;
    for (float at_m = span.start_m + bridge->pier_spacing_m / 2; at_m < span.end_m; at_m += bridge->pier_spacing_m) {
      if (at_m < window.start_m || at_m > window.end_m) continue;
      if (culling == Culling::None) {
        append_station_piers(faces, *bridge, road.station_at(at_m), frame);
        continue;
      }
      // A pier lies within the bounds of its station, but its faces are culled around its axis.
      const SplineCache::Place place = road.spline.place_at(at_m, curve);
      curve = place.curve;
      if (bounds_around(road, place, facet_overhang_m).overlaps(faces.rect)) {
        append_station_piers(faces, *bridge, road.station_at(place), frame);
      }
    }
  }
}

void append_road(const Faces& faces, const CompiledRoad& road, const planet::PlanetLocalFrame& frame, Culling culling) {
  if (!road.spline.may_enter(faces.rect.grown_by(road.half_width_m + road.overhang_m + facet_overhang_m))) return;
  const Window window = window_around(road, faces.rect);
  if (window.end_m <= window.start_m + fit_tolerance_m) return;
  append_segments(faces, road, window, culling);
  append_piers(faces, road, window, frame, culling);
}

void append_junction(const Faces& faces, const CompiledJunction& junction) {
  if (!junction.bounds_xz.overlaps(faces.rect)) return;
  const std::vector<glm::vec3>& pavement = junction.pavement;
  for (std::size_t corner = 0; corner < pavement.size(); ++corner) {
    faces.append_triangle(junction.pavement_centroid, pavement[(corner + 1) % pavement.size()], pavement[corner],
                          RoadCollisionTag::Surface);
  }
}

[[gnu::flatten]] void append_faces(const RoadNetwork& network, const Rect& rect, const planet::PlanetLocalFrame& frame,
                                   Culling culling, std::vector<RoadCollisionTriangle>& triangles) {
  if (!is_proper(rect)) return;
  thread_local std::vector<std::uint32_t> scratch;
  const Faces faces{rect, triangles};
  for (const std::uint32_t road : network.road_index().aabb(rect, scratch)) {
    append_road(faces, network.roads()[road], frame, culling);
  }
  for (const std::uint32_t junction : network.junction_index().aabb(rect, scratch)) {
    append_junction(faces, network.junctions()[junction]);
  }
}

}  // namespace

void road_collision_triangles_in_aabb_impl(const RoadNetwork& network, const Rect& rect,
                                           const planet::PlanetLocalFrame& frame,
                                           std::vector<RoadCollisionTriangle>& triangles) {
  append_faces(network, rect, frame, Culling::ByPosition, triangles);
}

void road_collision_triangles_in_aabb_unculled(const RoadNetwork& network, const Rect& rect,
                                               const planet::PlanetLocalFrame& frame,
                                               std::vector<RoadCollisionTriangle>& triangles) {
  append_faces(network, rect, frame, Culling::None, triangles);
}

}  // namespace engine::roads
