/*
 * Computes where the sun stands from a coordinate and a time. `SolarPlace::of` holds the part that
 * depends on the place and `SolarClock` the part that depends on the time, so either can be reused
 * while the other varies. `SolarClock::at` joins them into a full `SolarGeometry`, and
 * `solar_elevation` gives its height alone for callers that need no more.
 */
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
  // For a tiny negative input such as -1e-9 the remainder rounds to 1.0f, which would give
  // `season_at` an index of 4, past Winter.
  return phase < 1.0f ? phase : 0.0f;
}

Season season_at(float year_phase, float latitude_rad) {
  // The south is half a year ahead: at year phase 0.6 the north has 0.6 * 4 = 2.4, Autumn, and the
  // south 0.1 * 4 = 0.4, Spring.
  const float local_phase = phase_of(latitude_rad < 0.0f ? year_phase + 0.5f : year_phase);
  return static_cast<Season>(static_cast<int>(local_phase * 4.0f));
}

float day_phase_of(float longitude_turns, float day_turns) { return phase_of(longitude_turns + day_turns); }

}  // namespace

SolarPlace SolarPlace::of(const planet::GeodeticCoord& coord) {
  const planet::GeodeticCoord place = coord.validate() ? coord : planet::GeodeticCoord{};
  const auto latitude_rad = static_cast<float>(place.latitude_rad);
  const auto longitude_rad = static_cast<float>(planet::wrap_longitude(place.longitude_rad));
  return {.latitude_rad = latitude_rad,
          .longitude_turns = longitude_rad / tau<float>,
          .sin_latitude = std::sin(latitude_rad),
          .cos_latitude = std::cos(latitude_rad)};
}

SolarClock::SolarClock(float environment_time_s) {
  const float time_s = finite_or_zero(environment_time_s);
  // Left unwrapped, since `day_phase_of` wraps it after adding the longitude.
  day_turns_ = time_s / day_length_s;
  year_phase_ = phase_of(time_s / year_length_s);
  declination_rad_ = std::sin(year_phase_ * tau<float>) * axial_tilt_rad;
  sin_declination_ = std::sin(declination_rad_);
  cos_declination_ = std::cos(declination_rad_);
}

float SolarClock::hour_angle_rad(const SolarPlace& place) const {
  return (day_phase_of(place.longitude_turns, day_turns_) - noon_phase) * tau<float>;
}

float SolarClock::solar_elevation(const SolarPlace& place) const {
  // Must stay the same expression as the up component in `at`, or the two heights would differ in
  // their last bits.
  return cos_declination_ * place.cos_latitude * std::cos(hour_angle_rad(place)) +
         sin_declination_ * place.sin_latitude;
}

SolarGeometry SolarClock::at(const SolarPlace& place) const {
  const float hour_angle = hour_angle_rad(place);
  const glm::vec3 sun{
      -cos_declination_ * std::sin(hour_angle),
      cos_declination_ * place.cos_latitude * std::cos(hour_angle) + sin_declination_ * place.sin_latitude,
      sin_declination_ * place.cos_latitude - cos_declination_ * place.sin_latitude * std::cos(hour_angle)};
  // Daylight starts at an elevation of -0.1 and is full at 0.12.
  return {.day_phase = day_phase_of(place.longitude_turns, day_turns_),
          .year_phase = year_phase_,
          .latitude_rad = place.latitude_rad,
          .solar_declination_rad = declination_rad_,
          .solar_elevation = sun.y,
          .daylight = glm::smoothstep(0.0f, twilight_span, sun.y + twilight_depth),
          .sun_direction_local = normalize_or_zero(sun),
          .season = season_at(year_phase_, place.latitude_rad)};
}

SolarGeometry solar_at_position(const planet::GeodeticCoord& coord, float environment_time_s) {
  return SolarClock(environment_time_s).at(SolarPlace::of(coord));
}

}  // namespace engine::atmosphere
