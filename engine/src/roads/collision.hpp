#pragma once

#include <array>
#include <cstdint>
#include <vector>

#include "planet/local_frame.hpp"
#include "roads/network.hpp"

namespace engine::roads {

enum class RoadCollisionTag : std::uint8_t { Surface, Bridge, Walled };

/// A solid face of a road, a junction or a structure, wound outward.
struct RoadCollisionTriangle {
  std::array<glm::vec3, 3> vertices;
  glm::vec3 normal;
  RoadCollisionTag tag = RoadCollisionTag::Surface;
};

/// Appends the faces whose bounds overlap the rectangle, at any height: road by road, and then the junctions.
///
/// A road is cut into segments afresh around each rectangle, so two queries may see slightly different facets.
/// `frame` is that of the network, and tells the piers of bridges where the ground is.
void road_collision_triangles_in_aabb_impl(const RoadNetwork& network, const Rect& rect,
                                           const planet::PlanetLocalFrame& frame,
                                           std::vector<RoadCollisionTriangle>& triangles);

/// The same faces, found by working out every station of each window before any segment is culled: the plain form
/// that the quicker one has to match.
void road_collision_triangles_in_aabb_unculled(const RoadNetwork& network, const Rect& rect,
                                               const planet::PlanetLocalFrame& frame,
                                               std::vector<RoadCollisionTriangle>& triangles);

}  // namespace engine::roads
