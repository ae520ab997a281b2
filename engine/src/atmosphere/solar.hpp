#pragma once

#include <glm/vec3.hpp>

#include "planet/coordinates.hpp"
#include "support/schema.hpp"

// The game's calendar and its sun.
namespace engine::atmosphere {

inline constexpr float day_length_s = 600.0f;
inline constexpr float year_length_s = 28'800.0f;

enum class Season { Spring, Summer, Autumn, Winter };

constexpr auto schema_of(schema::Of<Season>) { return schema::enumeration("Spring", "Summer", "Autumn", "Winter"); }

/// The time of day and year at one place, and where the sun stands there.
struct SolarGeometry {
  float day_phase = 0.0f;   ///< 0.25 at noon, 0.75 at midnight
  float year_phase = 0.0f;  ///< 0 as the northern spring begins
  float latitude_rad = 0.0f;
  float solar_declination_rad = 0.0f;
  float solar_elevation = 0.0f;   ///< the sine of the sun's angle above the horizon
  float daylight = 0.0f;          ///< 0 at night and 1 by day, smooth through twilight
  glm::vec3 sun_direction_local;  ///< (east, up, north)
  Season season = Season::Spring;
};

/// An invalid coordinate counts as latitude and longitude 0, and a time that is not finite as 0.
SolarGeometry solar_at_position(const planet::GeodeticCoord& coord, float environment_time_s);

/// What `solar_at_position` works out from the coordinate alone, for a place whose sun is asked for again and again.
struct SolarPlace {
  static SolarPlace of(const planet::GeodeticCoord& coord);

  float latitude_rad = 0.0f;
  float longitude_turns = 0.0f;  ///< the wrapped longitude as a share of a whole turn
  float sin_latitude = 0.0f;
  float cos_latitude = 1.0f;
};

/// What `solar_at_position` works out from the time alone, for the sun over many places at that time.
class SolarClock {
 public:
  explicit SolarClock(float environment_time_s);

  /// `solar_at_position(coord, environment_time_s)` of the place's coordinate, to the bit.
  SolarGeometry at(const SolarPlace& place) const;
  /// Its `solar_elevation` alone.
  float solar_elevation(const SolarPlace& place) const;

 private:
  float hour_angle_rad(const SolarPlace& place) const;

  float day_turns_;
  float year_phase_;
  float declination_rad_;
  float sin_declination_;
  float cos_declination_;
};

}  // namespace engine::atmosphere
