#include "atmosphere/solar.hpp"

#include <algorithm>

#include "support/vectors.hpp"

namespace engine::atmosphere {
namespace {

constexpr float axial_tilt_rad = 0.40910518f;
constexpr float noon_phase = 0.25f;
constexpr float twilight_depth = 0.1f;
constexpr float twilight_span = 0.22f;

/// The part of a cycle that has passed, from 0 up to but never 1.
float phase_of(float cycles) {
  const float phase = euclidean_remainder(cycles, 1.0f);
  return phase < 1.0f ? phase : 0.0f;
}

Season season_at(float year_phase, float latitude_rad) {
  const float local_phase = phase_of(latitude_rad < 0.0f ? year_phase + 0.5f : year_phase);
  return static_cast<Season>(static_cast<int>(local_phase * 4.0f));
}

glm::vec3 toward_sun(float latitude_rad, float declination_rad, float day_phase) {
  const float hour_angle_rad = (day_phase - noon_phase) * tau<float>;
  const float sin_declination = std::sin(declination_rad), cos_declination = std::cos(declination_rad);
  const float sin_latitude = std::sin(latitude_rad), cos_latitude = std::cos(latitude_rad);
  return {-cos_declination * std::sin(hour_angle_rad),
          cos_declination * cos_latitude * std::cos(hour_angle_rad) + sin_declination * sin_latitude,
          sin_declination * cos_latitude - cos_declination * sin_latitude * std::cos(hour_angle_rad)};
}

}  // namespace

SolarGeometry solar_at_position(const planet::GeodeticCoord& coord, float environment_time_s) {
  const float time_s = finite_or_zero(environment_time_s);
  const planet::GeodeticCoord place = coord.validate() ? coord : planet::GeodeticCoord{};
  const auto latitude_rad = static_cast<float>(place.latitude_rad);
  const auto longitude_rad = static_cast<float>(planet::wrap_longitude(place.longitude_rad));

  const float year_phase = phase_of(time_s / year_length_s);
  const float day_phase = phase_of(longitude_rad / tau<float> + time_s / day_length_s);
  const float declination_rad = std::sin(year_phase * tau<float>) * axial_tilt_rad;
  const glm::vec3 sun = toward_sun(latitude_rad, declination_rad, day_phase);
  return {.day_phase = day_phase,
          .year_phase = year_phase,
          .latitude_rad = latitude_rad,
          .solar_declination_rad = declination_rad,
          .solar_elevation = sun.y,
          .daylight = glm::smoothstep(0.0f, twilight_span, sun.y + twilight_depth),
          .sun_direction_local = normalize_or_zero(sun),
          .season = season_at(year_phase, latitude_rad)};
}

}  // namespace engine::atmosphere
