/*
 * Normalises a direction, locates it on the canonical planet's surface and reads the layers there.
 * A whole sample is the slopeless one with the slope added, and the narrower queries use the same
 * helpers. The height query serves callers in a tangent frame: it goes from local to planet-fixed
 * coordinates, asks for the elevation and comes back.
 */
#include "planet/sampling.hpp"

#include <algorithm>

#include "planet/canonical.hpp"

namespace engine::planet {
namespace {

using planetgen::GridPoint;
using planetgen::WaterbodyKind;
using enum planetgen::LayerQuantity;

const planetgen::PlanetSurface& surface() { return PlanetRuntime::canonical().surface; }

glm::dvec3 field_direction(const glm::dvec3& direction) {
  const double square = length_squared(direction);
  ensure(is_finite(direction) && square > epsilon<double>, "planet field direction must be finite and non-zero");
  return direction * (1.0 / std::sqrt(square));
}

// A lake wins over elevation, so one lying below zero is still a lake. Elsewhere an elevation of
// exactly zero counts as ocean.
SurfaceKind kind_at(const GridPoint& point) {
  switch (point.waterbody_kind()) {
    case WaterbodyKind::Fresh: return SurfaceKind::FreshLake;
    case WaterbodyKind::Salt: return SurfaceKind::SaltLake;
    case WaterbodyKind::None: break;
  }
  return point.interpolated(Elevation) <= 0.0f ? SurfaceKind::Ocean : SurfaceKind::Land;
}

float land_suitability(const PlanetFieldSample& sample) {
  const float mildness = 1.0f - std::min(1.0f, std::abs(sample.temperature_c - 17.0f) / 30.0f);
  const float moisture = 1.0f - std::min(1.0f, std::abs(sample.precipitation_m - 1.15f) / 2.2f);
  return std::clamp(0.18f * mildness + 0.7f * sample.land_quality + 0.12f * moisture, 0.0f, 1.0f);
}

}  // namespace

PlanetFieldSample planet_sample_direction(const glm::dvec3& direction) {
  PlanetFieldSample sample = planet_sample_without_slope(direction);
  sample.slope = planet_slope_direction(direction);
  return sample;
}

PlanetFieldSample planet_sample_without_slope(const glm::dvec3& direction) {
  const glm::dvec3 unit = field_direction(direction);
  const GridPoint point = surface().locate(unit);
  // Ids and biome codes are read as categories, since a blend of two codes would name neither.
  PlanetFieldSample sample{
      .surface_kind = kind_at(point),
      .waterbody_id = point.category(WaterbodyId),
      .drainage_area_m2 = point.interpolated(DrainageArea),
      .macro_elevation_m = point.interpolated(Elevation),
      .surface_elevation_m = surface().sample_surface_elevation_m(unit, point),
      .water_surface_elevation_m = point.interpolated(WaterLevel),
      .river_flow = point.interpolated(RiverFlow),
      .temperature_c = point.interpolated(Temperature),
      .precipitation_m = point.interpolated(Precipitation),
      .land_quality = point.interpolated(LandQuality),
      .water_proximity = point.interpolated(WaterProximity),
      .biome_code = static_cast<std::uint8_t>(point.category(Biome)),
  };
  // The score reads fields filled in above, so it comes last.
  if (sample.surface_kind == SurfaceKind::Land) sample.land_suitability = land_suitability(sample);
  return sample;
}

SurfaceKind planet_surface_kind(const glm::dvec3& direction) {
  return kind_at(surface().locate(field_direction(direction)));
}

float planet_elevation_direction_m(const glm::dvec3& direction) {
  return surface().sample_surface_elevation_m(field_direction(direction));
}

float planet_slope_direction(const glm::dvec3& direction) {
  return surface().sample_surface_slope(field_direction(direction));
}

float planetary_height_at(const PlanetLocalFrame& frame, float x, float z) {
  if (!std::isfinite(x) || !std::isfinite(z)) return std::numeric_limits<float>::quiet_NaN();
  const glm::dvec3 direction = must(unit_direction(frame.local_f32_to_fixed({x, 0.0f, z}).vector()),
                                    "a tangent-frame point cannot coincide with the planet centre");
  // Elevation counts from planet_radius_m along the radial line. That line can lean away from the
  // frame's up axis, so the ground point's own x and z may differ from those given.
  const glm::dvec3 ground_m = direction * (planet_elevation_direction_m(direction) + planet_radius_m);
  ensure(is_finite(ground_m), "planetary surface is finite");
  return frame.fixed_to_local_f32(PlanetFixedPosition::from_vector(ground_m)).y;
}

}  // namespace engine::planet
