/*
 * Finds ground heights in a local frame, either from the planet's own relief or after roads have
 * reshaped it, and takes the highest of them under a footprint.
 */
#include "worldgen/ground.hpp"

#include "planet/sampling.hpp"

namespace engine::worldgen {

glm::vec3 terrain_point(const planet::PlanetLocalFrame& frame, const planet::GeodeticCoord& place) {
  const glm::dvec3 direction = place.direction();
  const double radius_m = planet::planet_radius_m + planet::planet_elevation_direction_m(direction);
  return frame.fixed_to_local_f32(planet::PlanetFixedPosition::from_vector(direction * radius_m));
}

// Goes through latitude and longitude and back, so the result is the local y of the surface point
// there. As the planet is curved, that point's x and z can differ a little from those of `point`.
std::optional<float> terrain_height_under(const planet::PlanetLocalFrame& frame, const glm::vec3& point) {
  const auto place = frame.local_f32_to_fixed(point).to_geodetic();
  if (!place) return std::nullopt;
  return terrain_point(frame, *place).y;
}

float developed_height_at(const planet::PlanetLocalFrame& frame, const roads::RoadNetwork& roads,
                          const glm::vec2& point) {
  return roads.shape_terrain_height(planet::planetary_height_at(frame, point.x, point.y), point.x, point.y);
}

float highest_over(const Rect& footprint, FunctionRef<float(const glm::vec2&)> height_at) {
  // Starting below every finite height lets ground with a negative local height count too.
  float highest_m = -infinity<float>;
  for (const float x_share : {0.0f, 0.5f, 1.0f}) {
    for (const float z_share : {0.0f, 0.5f, 1.0f}) {
      const glm::vec2 point = footprint.min + glm::vec2(x_share, z_share) * (footprint.max - footprint.min);
      highest_m = max_number(highest_m, height_at(point));
    }
  }
  return highest_m;
}

}  // namespace engine::worldgen
