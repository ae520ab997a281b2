/*
 * Turns directions into coordinates and measures between places, clamping what goes into asin and
 * acos so that rounding cannot push it outside their domain.
 */
#include "worldgen/sphere.hpp"

#include <algorithm>

namespace engine::worldgen {

planet::GeodeticCoord geodetic_of(const glm::dvec3& unit, double altitude_m) {
  return {std::asin(std::clamp(unit.y, -1.0, 1.0)), std::atan2(unit.z, unit.x), altitude_m};
}

double distance_m(const planet::GeodeticCoord& a, const planet::GeodeticCoord& b) {
  return must(planet::great_circle_distance_m(a, b), "generated settlement coordinate");
}

double angle_between_rad(const glm::dvec3& a, const glm::dvec3& b) {
  // Neither vector may be zero, or the division gives NaN.
  return std::acos(std::clamp(glm::dot(a, b) / std::sqrt(length_squared(a) * length_squared(b)), -1.0, 1.0));
}

}  // namespace engine::worldgen
