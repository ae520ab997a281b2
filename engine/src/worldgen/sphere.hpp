#pragma once

#include "planet/coordinates.hpp"

// Geometry on the unit sphere, for coordinates that the generator made itself and can trust.
namespace engine::worldgen {

inline constexpr double golden_angle_rad = 2.399963229728653;

/// The place in a unit direction. Its longitude is not wrapped.
planet::GeodeticCoord geodetic_of(const glm::dvec3& unit, double altitude_m = 0.0);

/// Along the great circle.
double distance_m(const planet::GeodeticCoord& a, const planet::GeodeticCoord& b);

/// Between two directions of any length.
double angle_between_rad(const glm::dvec3& a, const glm::dvec3& b);

}  // namespace engine::worldgen
