/*
 * Defines two weather records as plain data, together with the field tables from which the JSON
 * layer reads, writes and describes them. One holds the conditions at the viewer's own spot, the
 * other a square grid of cells around it, and both carry an atmosphere revision. A member reaches
 * the JSON only through its entry in schema_of, so a new one has to be added in both places.
 */
#pragma once

#include <array>
#include <cstdint>

#include "atmosphere/sample.hpp"
#include "atmosphere/solar.hpp"
#include "network/world_identity.hpp"
#include "support/json/reader.hpp"
#include "support/json/schema_writer.hpp"
#include "support/json/writer.hpp"
#include "support/vectors.hpp"

namespace engine::network {

/// The time, the sky and the sea where the viewer stands.
struct WorldSnapshot {
  WorldIdentity identity;
  float simulation_time_s = 0.0f;
  float day_phase = 0.0f;
  float year_phase = 0.0f;
  atmosphere::Season season{};
  float solar_declination_rad = 0.0f;
  float solar_elevation = 0.0f;
  float daylight = 0.0f;
  glm::vec3 sun_direction_local;
  float base_temperature_c = 0.0f;
  float temperature_c = 0.0f;
  float relative_humidity = 0.0f;
  float pressure_hpa = 0.0f;
  float cold_front_intensity = 0.0f;
  float cloud_cover = 0.0f;
  float cloud_base_m = 0.0f;
  // The kind has a field of its own here, whereas a WeatherCell marks snow by the sign of its
  // rate.
  atmosphere::PrecipitationKind precipitation_kind{};
  float precipitation_rate_mm_h = 0.0f;
  float wind_heat = 0.0f;
  float wind_speed_m_s = 0.0f;
  glm::vec2 wind_direction_local_xz;
  float wave_height_m = 0.0f;
  float significant_wave_height_m = 0.0f;
  float wave_period_s = 0.0f;
  float wave_fetch_m = 0.0f;
  float water_depth_m = 0.0f;
  float sea_surface_temperature_c = 0.0f;
  float downward_shortwave_w_m2 = 0.0f;
  float surface_enthalpy_flux_w_m2 = 0.0f;
  std::uint64_t atmosphere_revision = 0;
};

// The alias Self serves QM_FIELD, which is given nothing but the member's name.
constexpr auto schema_of(schema::Of<WorldSnapshot>) {
  using Self = WorldSnapshot;
  return schema::record(
      "WorldSnapshot", QM_FIELD(identity), QM_FIELD(simulation_time_s), QM_FIELD(day_phase), QM_FIELD(year_phase),
      QM_FIELD(season), QM_FIELD(solar_declination_rad), QM_FIELD(solar_elevation), QM_FIELD(daylight),
      QM_FIELD(sun_direction_local), QM_FIELD(base_temperature_c), QM_FIELD(temperature_c), QM_FIELD(relative_humidity),
      QM_FIELD(pressure_hpa), QM_FIELD(cold_front_intensity), QM_FIELD(cloud_cover), QM_FIELD(cloud_base_m),
      QM_FIELD(precipitation_kind), QM_FIELD(precipitation_rate_mm_h), QM_FIELD(wind_heat), QM_FIELD(wind_speed_m_s),
      QM_FIELD(wind_direction_local_xz), QM_FIELD(wave_height_m), QM_FIELD(significant_wave_height_m),
      QM_FIELD(wave_period_s), QM_FIELD(wave_fetch_m), QM_FIELD(water_depth_m), QM_FIELD(sea_surface_temperature_c),
      QM_FIELD(downward_shortwave_w_m2), QM_FIELD(surface_enthalpy_flux_w_m2), QM_FIELD(atmosphere_revision));
}

// Must stay odd for the viewer to have a middle cell. With 13 a side, row 6 and column 6 have six
// cells either way, which is index 6 * 13 + 6 = 84 of 169.
inline constexpr std::size_t weather_grid_side = 13;

/// Cloud cover, precipitation in mm/h (negative for snow), front intensity, and the cloud base in metres.
using WeatherCell = glm::vec4;

using WeatherCells = std::array<WeatherCell, weather_grid_side * weather_grid_side>;

/// The weather around the viewer.
struct RegionalWeatherSnapshot {
  std::uint64_t atmosphere_revision = 0;
  // This is the south-west end of the grid, from which the index counts east first and then north:
  // cell 30 is in row 30 / 13 = 2 and column 30 % 13 = 4.
  glm::vec2 origin_local_xz_m;  ///< of the first cell
  WeatherCells cells;           ///< west to east, in rows from the south
};

/// The JSON form of the cells, whose schema says what each holds.
struct AsWeatherCells {
  static void read(json::Reader& reader, WeatherCells& cells);
  static void write(json::Writer& writer, const WeatherCells& cells);
  static json::Value describe(json::SchemaWriter& writer);
};

constexpr auto schema_of(schema::Of<RegionalWeatherSnapshot>) {
  using Self = RegionalWeatherSnapshot;
  // The cells go through AsWeatherCells so that their schema carries its description; the other
  // two fields use the default form of their types.
  return schema::record("RegionalWeatherSnapshot", QM_FIELD(atmosphere_revision), QM_FIELD(origin_local_xz_m),
                        QM_FIELD(cells).via<AsWeatherCells>());
}

}  // namespace engine::network
