/*
 * Answers what waves and air a point of the simulation's local frame meets, and how high water can
 * reach around a box. Points are turned into geodetic positions, for which the weather is looked
 * up, and winds are turned back into the local frame. Where there is no position or weather, waves
 * and air are absent, while the upper bound becomes infinite.
 */
#include "vehicle/fluids.hpp"

#include <algorithm>

#include "planet/sampling.hpp"

namespace engine::vehicle {
namespace {

/// Weather cells are kilometres wide and hundreds of metres high, so no wind changes by this much over a metre.
constexpr float max_wind_shear_per_s = 0.5f;

/// Nor does the level of a lake, which lies on the planet's coarse grid.
constexpr float max_level_slope = 0.5f;

float wind_speed_m_s(const atmosphere::AtmospherePointSample& air) {
  return static_cast<float>(glm::length(glm::dvec2(air.wind_east_m_s, air.wind_north_m_s)));
}

// Takes the highest of sea level, water surface and ground at the centre, and adds what the level
// could rise towards the edge: 5 m for a radius of 10 m.
float highest_level_m(const glm::dvec3& direction, float radius_m) {
  const planet::PlanetFieldSample ground = planet::planet_sample_without_slope(direction);
  return std::max({0.0f, ground.water_surface_elevation_m, ground.macro_elevation_m}) + max_level_slope * radius_m;
}

}  // namespace

std::optional<PlanetFluids::Conditions> PlanetFluids::conditions_at(const glm::vec3& point) const {
  const auto place = frame_.local_f32_to_fixed(point).to_geodetic();
  const std::optional<atmosphere::CoupledAtmosphereSample> weather = place ? weather_at_(*place) : std::nullopt;
  if (!weather) return std::nullopt;
  return Conditions{*place, weather->atmosphere};
}

std::optional<WaveSample> PlanetFluids::wave_at(const glm::vec3& point) {
  const std::optional<Conditions> conditions = conditions_at(point);
  if (!conditions) return std::nullopt;
  const auto& [place, air] = *conditions;
  // Calm air has no direction, so east stands in for it, and the speed is passed on separately.
  const glm::vec2 downwind =
      try_normalize(glm::vec2(air.wind_east_m_s, air.wind_north_m_s)).value_or(glm::vec2(1.0f, 0.0f));
  return wave_sample_from_wind_at(seed_, place, time_s_,
                                  {downwind.x, downwind.y, atmosphere::celsius(air.temperature_k), wind_speed_m_s(air)},
                                  survey_);
}

std::optional<LocalAir> PlanetFluids::air_at(const glm::vec3& point) {
  const std::optional<Conditions> conditions = conditions_at(point);
  if (!conditions) return std::nullopt;
  const auto& [place, air] = *conditions;
  // East and north turn from place to place on a sphere. The wind is therefore built from the axes
  // at the point and then projected on those of the region, in the order east, up, north.
  const planet::PlanetLocalFrame there = must(planet::PlanetLocalFrame::from_geodetic(place),
                                              "simulation region anchor must be a valid planetary position");
  const glm::dvec3 wind = air.wind_east_m_s * there.east + air.wind_north_m_s * there.north;
  return LocalAir{
      .wind_m_s = glm::vec3(glm::dot(wind, frame_.east), glm::dot(wind, frame_.up), glm::dot(wind, frame_.north)),
      .density_kg_m3 = static_cast<float>(air.air_density_kg_m3)};
}

float PlanetFluids::highest_water_m(const Aabb& box) {
  const glm::vec3 center = 0.5f * (box.min + box.max);
  const float radius_m = glm::distance(center, box.max);
  const auto direction = planet::unit_direction(frame_.local_f32_to_fixed(center).vector());
  // Infinity is the answer that rules out no water, so a failed lookup cannot hide a wave.
  if (!direction) return infinity<float>;

  const planet::SurfaceKind kind = planet::planet_surface_kind(*direction);
  // Only if the nearest border is more than twice the radius away does the kind at the centre
  // stand for the whole box.
  const bool is_uniform = planet::planet_surface_clearance_m(*direction) > 2.0f * radius_m;
  if (is_uniform && kind == planet::SurfaceKind::Land) return 0.0f;

  const std::optional<Conditions> conditions = conditions_at(center);
  if (!conditions) return infinity<float>;
  const float level_m = is_uniform && kind == planet::SurfaceKind::Ocean ? 0.0f : highest_level_m(*direction, radius_m);
  // Half the wave height is the crest above the level. The wind is raised by the most it could
  // change within the box: a radius of 10 m adds 5 m/s.
  return level_m + 0.5f * fully_developed_height_m(wind_speed_m_s(conditions->air) + max_wind_shear_per_s * radius_m);
}

}  // namespace engine::vehicle
