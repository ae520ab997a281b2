#pragma once

#include <array>
#include <cstdint>

#include "planet/local_frame.hpp"
#include "roads/network.hpp"
#include "world_collision/triangle.hpp"

namespace engine::world_collision {

inline constexpr float terrain_cell_size_m = 4.0f;

/// A block of this many cells each way fits the cache whole.
inline constexpr int cached_cells_per_side = 64;

/// One square of the terrain grid, shaped by roads.
///
/// The grid is laid out on the frame's tangent plane and each corner is then moved along the planet's radius to the
/// ground. That shifts it sideways too, by 16 cm for each kilometre of elevation and kilometre from the origin.
struct TerrainCell {
  glm::vec3 south_west, north_west, south_east, north_east;

  /// For each triangle, the ceiling of the walled road that runs under or through it, if one does.
  std::array<float, 2> ceilings_m{-infinity<float>, -infinity<float>};

  std::array<CollisionTriangle, 2> triangles() const {
    return {{{south_west, north_west, south_east}, {south_east, north_west, north_east}}};
  }
};

/// The cells of one frame and road network. Each thread remembers those that it built lately.
class TerrainCells {
 public:
  /// `roads` may be null.
  TerrainCells(const planet::PlanetLocalFrame& frame, const roads::RoadNetwork* roads);

  /// Good until this thread asks for another cell.
  const TerrainCell& at(const glm::ivec2& cell) const;

 private:
  struct Slot;

  TerrainCell build(const glm::ivec2& cell) const;
  glm::vec3 ground_point(float x, float z) const;
  float ceiling_over_m(const CollisionTriangle& triangle) const;

  const planet::PlanetLocalFrame& frame_;
  const roads::RoadNetwork* roads_;
  std::uint64_t roads_serial_;
  std::uint64_t first_slot_;
};

}  // namespace engine::world_collision
