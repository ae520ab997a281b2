#include "world_collision/terrain.hpp"

#include "roads/collision.hpp"
#include "support/spatial_index.hpp"
#include "world_collision/capsule.hpp"
#include "world_collision/terrain_cells.hpp"

namespace engine::world_collision {
namespace {

using planet::PlanetLocalFrame;
using roads::RoadNetwork;

/// Enough for the highest mountain, 40 km from the origin of the frame.
constexpr int largest_shift_cells = 16;

/// The range with one more row or column on each side where its shifted cells fall short of the rectangle.
CellRange widened_toward(const Rect& rect, const CellRange& range, const TerrainCells& terrain) {
  CellRange wider = range;
  range.for_each([&](const glm::ivec2& index) {
    const TerrainCell& cell = terrain.at(index);
    if (index.x == range.first.x && rect.min.x <= std::max(cell.south_west.x, cell.north_west.x)) {
      wider.first.x = saturating_sub(index.x, 1);
    }
    if (index.x == range.last.x && rect.max.x >= std::min(cell.south_east.x, cell.north_east.x)) {
      wider.last.x = saturating_add(index.x, 1);
    }
    if (index.y == range.first.y && rect.min.y <= std::max(cell.south_west.z, cell.south_east.z)) {
      wider.first.y = saturating_sub(index.y, 1);
    }
    if (index.y == range.last.y && rect.max.y >= std::min(cell.north_west.z, cell.north_east.z)) {
      wider.last.y = saturating_add(index.y, 1);
    }
  });
  return wider;
}

CellRange cells_under(const Rect& rect, CellRange range, const TerrainCells& terrain) {
  for (int step = 0; step < largest_shift_cells; ++step) {
    const CellRange wider = widened_toward(rect, range, terrain);
    if (wider == range) break;
    range = wider;
  }
  return range;
}

void append_terrain(const TerrainCells& terrain, const Aabb& box, std::vector<CollisionTriangle>& triangles) {
  const Rect rect = xz(box);
  const CellRange touched = CellRange::covering(rect, terrain_cell_size_m);
  cells_under(rect, touched, terrain).for_each([&](const glm::ivec2& index) {
    const TerrainCell& cell = terrain.at(index);
    const auto halves = cell.triangles();
    for (std::size_t half = 0; half < halves.size(); ++half) {
      const Aabb bounds = halves[half].bounds();
      if (bounds.max.y < box.min.y || box.max.y < bounds.min.y || box.max.y < cell.ceilings_m[half]) continue;
      if (touched.contains(index) || xz(bounds).overlaps(rect)) triangles.push_back(halves[half]);
    }
  });
}

CollisionSurface surface_of(roads::RoadCollisionTag tag) {
  switch (tag) {
    case roads::RoadCollisionTag::Surface: return CollisionSurface::RoadSurface;
    case roads::RoadCollisionTag::Bridge: return CollisionSurface::RoadSpanKind1;
    case roads::RoadCollisionTag::Walled: return CollisionSurface::RoadSpanKind2;
  }
  std::unreachable();
}

void append_roads(const PlanetLocalFrame& frame, const RoadNetwork& roads, const Aabb& box,
                  std::vector<CollisionTriangle>& triangles) {
  thread_local std::vector<roads::RoadCollisionTriangle> faces;
  faces.clear();
  road_collision_triangles_in_aabb_impl(roads, xz(box), frame, faces);
  for (const roads::RoadCollisionTriangle& face : faces) {
    const CollisionTriangle triangle{face.vertices[0], face.vertices[1], face.vertices[2], surface_of(face.tag)};
    if (triangle.bounds().overlaps(box)) triangles.push_back(triangle);
  }
}

/// Good until this thread fetches again.
std::span<const CollisionTriangle> fetch(const PlanetLocalFrame& frame, const RoadNetwork* roads, const Aabb& box) {
  thread_local std::vector<CollisionTriangle> triangles;
  triangles.clear();
  planet_triangles_for_aabb(frame, roads, box, triangles);
  return triangles;
}

/// The capsule is taken as three spheres. Of equal contacts the highest wins.
std::optional<StaticSphereContact> deepest_contact(std::span<const CollisionTriangle> triangles,
                                                   const Capsule& capsule) {
  std::optional<StaticSphereContact> deepest;
  for (const float level : {-1.0f, 0.0f, 1.0f}) {
    const glm::vec3 centre = capsule.centre + level * capsule.half_axis();
    const auto contact = deepest_sphere_contact_in_triangles(triangles, centre, capsule.radius);
    if (contact && (!deepest || contact->depth >= deepest->depth)) deepest = contact;
  }
  return deepest;
}

}  // namespace

void planet_triangles_for_aabb(const PlanetLocalFrame& frame, const RoadNetwork* roads, const Aabb& box,
                               std::vector<CollisionTriangle>& triangles) {
  if (!is_proper(box)) return;
  const Aabb limited = within_query_limit(box);
  append_terrain(TerrainCells(frame, roads), limited, triangles);
  if (roads) append_roads(frame, *roads, limited, triangles);
}

std::vector<StaticCollisionTriangle> static_collision_triangles_in_planet_region(const PlanetLocalFrame& frame,
                                                                                 const RoadNetwork* roads,
                                                                                 const Aabb& box) {
  std::vector<StaticCollisionTriangle> triangles;
  planet_triangles_for_aabb(frame, roads, box, triangles);
  return triangles;
}

std::optional<StaticRayHit> raycast_down_in_planet_region(const PlanetLocalFrame& frame, const RoadNetwork* roads,
                                                          const glm::vec3& origin, float max_distance) {
  if (!is_proper_ray(origin, max_distance)) return std::nullopt;
  const Aabb shaft{origin - glm::vec3(ray_tolerance_m, max_distance, ray_tolerance_m),
                   origin + glm::vec3(ray_tolerance_m, 0.0f, ray_tolerance_m)};
  return raycast_down_in_triangles(fetch(frame, roads, shaft), origin, ray_tolerance_m, max_distance);
}

glm::vec3 resolve_capsule_in_planet_context(const PlanetLocalFrame& frame, const RoadNetwork* roads,
                                            const glm::vec3& position, float radius, float half_height) {
  if (radius <= 0.0f || !std::isfinite(radius) || !std::isfinite(half_height)) return position;

  // Triangles are fetched with a radius to spare, and serve until the capsule has used that up.
  const glm::vec3 reach(2 * radius, radius + half_height, 2 * radius);
  Capsule capsule{position, radius, half_height};
  std::span<const CollisionTriangle> triangles;
  glm::vec3 fetched_at;
  for (int pass = 0; pass < push_out_passes; ++pass) {
    if (pass == 0 || glm::any(glm::greaterThan(glm::abs(capsule.centre - fetched_at), glm::vec3(radius)))) {
      fetched_at = capsule.centre;
      triangles = fetch(frame, roads, {fetched_at - reach, fetched_at + reach});
    }
    const auto contact = deepest_contact(triangles, capsule);
    if (!contact) break;
    capsule.centre += contact->normal * contact->depth;
  }
  return capsule.centre;
}

}  // namespace engine::world_collision
