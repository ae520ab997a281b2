#pragma once

#include <optional>

#include "roads/compiled_road.hpp"
#include "roads/junction.hpp"

namespace engine::roads {

/// The most that a road digs into the terrain, and the most that it banks it up.
inline constexpr float deepest_cut_m = 6.0f;
inline constexpr float highest_fill_m = 4.0f;

inline constexpr std::uint8_t junction_road_class = 8;

/// What one road or junction says about the ground at a point.
struct RoadSurfaceSample {
  std::size_t road = 0;  ///< for a junction, its primary road
  RoadStructureKind structure_kind;
  SplineSample sample;
  float lateral_offset_m = 0.0f;
  float horizontal_distance_m = 0.0f;
  float height_m = 0.0f;
  float speed_limit_m_s = 0.0f;
  float blend_weight = 0.0f;  ///< 1 on the pavement, falling to 0 at the end of the blend width
  bool drivable = false;
  std::uint8_t material = material::none;
  std::uint8_t road_class = 0;
};

/// The height of a junction's pavement at a point on it or beside it.
struct JunctionSurfaceSample {
  float height_m = 0.0f;
  float blend_weight = 0.0f;
};

/// None beyond the road's blend width, and where a junction has taken over its surface.
std::optional<RoadSurfaceSample> surface_sample(std::size_t road_index, const CompiledRoad& road,
                                                const SplineProjection& projection);

/// None beyond the junction's blend margin.
std::optional<JunctionSurfaceSample> junction_surface_at(const CompiledJunction& junction, const glm::vec2& point);

}  // namespace engine::roads
