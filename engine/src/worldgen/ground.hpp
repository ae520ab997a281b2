#pragma once

#include <optional>

#include "planet/local_frame.hpp"
#include "roads/network.hpp"
#include "support/functional.hpp"

// Setting things down on the planet, in a local frame.
namespace engine::worldgen {

/// Two horizontal axes turned to a bearing: `along` points that way and `across` to the right of it.
struct TurnedAxes {
  glm::vec2 across;
  glm::vec2 along;

  explicit TurnedAxes(float bearing_rad)
      : across(std::cos(bearing_rad), -std::sin(bearing_rad)), along(-across.y, across.x) {}

  /// The frame's (x, z) of a point given as (across, along).
  glm::vec2 to_frame(const glm::vec2& turned) const { return across * turned.x + along * turned.y; }
  glm::vec2 from_frame(const glm::vec2& point) const { return {glm::dot(point, across), glm::dot(point, along)}; }
};

inline glm::vec3 at_height(const glm::vec2& point, float height_m) { return {point.x, height_m, point.y}; }

/// The planet's own surface at a latitude and longitude.
glm::vec3 terrain_point(const planet::PlanetLocalFrame& frame, const planet::GeodeticCoord& place);

/// The height of the planet's own surface at the latitude and longitude of a local point, if it has them.
std::optional<float> terrain_height_under(const planet::PlanetLocalFrame& frame, const glm::vec3& point);

/// The height of the ground once roads have shaped it.
float developed_height_at(const planet::PlanetLocalFrame& frame, const roads::RoadNetwork& roads,
                          const glm::vec2& point);

/// The greatest height at the corners of a footprint, the middles of its sides and its centre.
float highest_over(const Rect& footprint, FunctionRef<float(const glm::vec2&)> height_at);

}  // namespace engine::worldgen
