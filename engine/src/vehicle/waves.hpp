#pragma once

#include <cstdint>
#include <optional>

#include "planet/coordinates.hpp"
#include "vehicle/fetch.hpp"

// The sea has no state: its surface follows from the place, the time, the wind and the world's seed.
namespace engine::vehicle {

struct WaveWind {
  float direction_east = 0.0f;  ///< with `direction_north`, the unit vector that it blows toward
  float direction_north = 0.0f;
  float air_temperature_c = 0.0f;
  float wind_speed_m_s = 0.0f;
};

/// The sea state at a point. On land it is a flat surface at height 0.
struct WaveParameters {
  WaveWind wind;
  float fetch_m = 0.0f;
  float water_depth_m = 0.0f;
  float water_level_m = 0.0f;
  float significant_height_m = 0.0f;
  float amplitude_m = 0.0f;
  float period_s = 0.0f;
  float wavenumber = 0.0f;  ///< of the main wave train, in rad/m
  float angular_frequency = 0.0f;
  float phase = 0.0f;
};

/// The water's surface at a point and a time.
struct WaveSample : WaveParameters {
  float surface_height_m = 0.0f;
  float vertical_velocity_m_s = 0.0f;
  glm::vec3 surface_normal;

  glm::vec3 water_velocity() const { return {0.0f, vertical_velocity_m_s, 0.0f}; }
};

/// None for an invalid point, time or wind. Calls for points close together are faster with the same survey.
std::optional<WaveSample> wave_sample_from_wind_at(std::uint64_t seed, const planet::GeodeticCoord& point,
                                                   double time_s, const WaveWind& wind, FetchSurvey& survey);

WaveParameters wave_parameters_from_wind(std::uint64_t seed, const planet::GeodeticCoord& point, const WaveWind& wind,
                                         FetchSurvey& survey);

WaveSample wave_sample_from_parameters(const WaveParameters& parameters, const planet::GeodeticCoord& point,
                                       double time_s);

/// The significant height that a wind raises on deep water without end. No crest rises above half of it.
float fully_developed_height_m(float wind_speed_m_s);

/// The wavenumber of waves of a frequency in water of a depth.
float dispersion_wavenumber(float angular_frequency, float depth_m);

}  // namespace engine::vehicle
