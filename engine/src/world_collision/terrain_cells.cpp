#include "world_collision/terrain_cells.hpp"

#include <vector>

#include "planet/sampling.hpp"
#include "support/split_mix.hpp"

namespace engine::world_collision {

/// A cell has one place in the cache, and takes it from whichever cell was there. Cells near each other never clash.
struct TerrainCells::Slot {
  glm::ivec2 cell;
  std::uint64_t roads_serial = 0;
  planet::PlanetLocalFrame frame;  ///< all zeros while the slot is empty, which no real frame is
  TerrainCell terrain;
};

TerrainCells::TerrainCells(const planet::PlanetLocalFrame& frame, const roads::RoadNetwork* roads)
    : frame_(frame),
      roads_(roads),
      roads_serial_(roads ? roads->serial() : 0),
      first_slot_(mix64(std::bit_cast<std::uint64_t>(frame.origin.x_m) ^ roads_serial_)) {}

const TerrainCell& TerrainCells::at(const glm::ivec2& cell) const {
  constexpr std::size_t slot_count = squared(cached_cells_per_side);
  thread_local std::vector<Slot> slots(slot_count);

  Slot& slot = slots[(first_slot_ + cell.x + std::int64_t{cell.y} * cached_cells_per_side) % slot_count];
  if (slot.cell != cell || slot.roads_serial != roads_serial_ || slot.frame != frame_) {
    slot = {cell, roads_serial_, frame_, build(cell)};
  }
  return slot.terrain;
}

TerrainCell TerrainCells::build(const glm::ivec2& cell) const {
  const glm::vec2 low = glm::vec2(cell) * terrain_cell_size_m;
  const glm::vec2 high = low + terrain_cell_size_m;
  TerrainCell terrain{ground_point(low.x, low.y), ground_point(low.x, high.y), ground_point(high.x, low.y),
                      ground_point(high.x, high.y)};
  if (roads_) terrain.ceilings_m = {ceiling_over_m(terrain.triangles()[0]), ceiling_over_m(terrain.triangles()[1])};
  return terrain;
}

glm::vec3 TerrainCells::ground_point(float x, float z) const {
  const glm::dvec3 direction = glm::normalize(frame_.local_f32_to_fixed({x, 0.0f, z}).vector());
  const double radius_m = planet::planet_radius_m + planet::planet_elevation_direction_m(direction);
  glm::vec3 point = frame_.fixed_to_local_f32(planet::PlanetFixedPosition::from_vector(direction * radius_m));
  if (roads_) point.y = roads_->shape_terrain_height(point.y, point.x, point.z);
  return point;
}

float TerrainCells::ceiling_over_m(const CollisionTriangle& triangle) const {
  const glm::vec3 centroid = (triangle.a + triangle.b + triangle.c) / 3.0f;
  const auto road = roads_->road_surface_at(centroid.x, centroid.z);
  if (!road || road->material == roads::material::none) return -infinity<float>;
  const auto* walled = std::get_if<roads::Walled>(&road->structure_kind);
  return walled ? road->height_m + walled->wall_height_m : -infinity<float>;
}

}  // namespace engine::world_collision
