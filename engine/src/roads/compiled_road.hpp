#pragma once

#include <vector>

#include "roads/cross_section.hpp"
#include "roads/definition.hpp"
#include "roads/spline_cache.hpp"

namespace engine::roads {

/// Keeps rounding from culling a road that only just reaches a query.
inline constexpr float culling_slack_m = 0.1f;

/// A road cut across at one distance.
struct RoadStation {
  SplineSample sample;
  CrossSection section;

  /// The point of the road's surface at a lateral offset.
  glm::vec3 point(float offset_m) const {
    return sample.position + offset_m * sample.right + section.profile_height_m(offset_m) * sample.up;
  }
  glm::vec3 left_edge() const { return point(section.left_m()); }
  glm::vec3 right_edge() const { return point(section.right_m()); }
};

/// A valid road whose lanes, markings and spans all fit its length.
struct CompiledRoad {
  RoadDefinition definition;
  SplineCache spline;
  float influence_m = 0.0f;  ///< how far from the spline it can shape the ground
  float half_width_m = 0.0f;
  float overhang_m = 0.0f;       ///< how far anything solid can lie from the line of a cross-section, seen from above
  float surface_start_m = 0.0f;  ///< before this and after `surface_end_m` a junction lays the surface
  float surface_end_m = 0.0f;

  static Result<CompiledRoad> compile(RoadDefinition definition);

  float length_m() const { return spline.total_length_m(); }
  CrossSection section_at(float distance_m) const { return {definition.profile, distance_m}; }
  RoadStation station_at(float distance_m) const { return station_at(spline.place_at(distance_m)); }
  RoadStation station_at(const SplineCache::Place& place) const;

  glm::vec3 lane_position_at(const RoadLane& lane, float distance_m) const;

  /// Points at most 8 m apart along the spline, both ends included.
  std::vector<glm::vec2> centreline_xz() const;
};

}  // namespace engine::roads
