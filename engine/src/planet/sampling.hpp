#pragma once

#include "planet/field_sample.hpp"
#include "planet/local_frame.hpp"

// Questions about the ground of the canonical planet. Directions run from its centre and may have any length.
//
// The slope costs four times as much as all the rest of a sample, so there are functions for its parts. They give the
// same bits as the whole.
namespace engine::planet {

PlanetFieldSample planet_sample_direction(const glm::dvec3& direction);

/// The same sample with its slope left at zero.
PlanetFieldSample planet_sample_without_slope(const glm::dvec3& direction);

SurfaceKind planet_surface_kind(const glm::dvec3& direction);
float planet_elevation_direction_m(const glm::dvec3& direction);
float planet_slope_direction(const glm::dvec3& direction);

/// The local up-coordinate of the ground on the line from the planet's centre through (x, 0, z). NaN if either
/// coordinate is not finite.
float planetary_height_at(const PlanetLocalFrame& frame, float x, float z);

}  // namespace engine::planet
