#pragma once

#include <span>
#include <string>
#include <vector>

#include "roads/compiled_road.hpp"
#include "support/rect.hpp"

namespace engine::roads {

/// The pavement where two or more road ends meet.
struct CompiledJunction {
  std::string node_id;
  std::vector<std::string> road_ids;  ///< ascending
  std::vector<glm::vec3> pavement;    ///< convex and counter-clockwise
  glm::vec3 centre;                   ///< of the road ends
  std::size_t primary_road = 0;       ///< the road with the smallest id
  Rect bounds_xz;                     ///< of the pavement and its blend margin
  glm::vec3 pavement_centroid;        ///< the surface is a fan of triangles around this
  float blend_margin_m = 0.0f;
};

/// The junctions of the roads, by node id. Each road's own surface is trimmed to stop short of them.
Result<std::vector<CompiledJunction>> compile_junctions(std::span<CompiledRoad> roads);

}  // namespace engine::roads
