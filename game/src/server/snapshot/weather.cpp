/*
 * Turns the weather simulation into what one viewer is sent: the conditions at the viewer's own
 * position, and a coarse square grid of cells around it. Both take the viewer's air through one
 * helper and share the formulas for cloud, front and cloud base, so their values are on the same
 * scale. Sun and wind directions are converted from the tangent frame at the viewer into the
 * viewer's region frame.
 */
#include "server/snapshot/weather.hpp"

#include <algorithm>

namespace game::server {
namespace {

using atmosphere::celsius;
using atmosphere::CoupledAtmosphereSample;

constexpr float cell_spacing_m = 5'000.0f;
// The side is halved in whole numbers. A side of 5 gives 5,000 * 2 = 10,000 m, which puts the
// middle column on the viewer.
constexpr float grid_reach_m = cell_spacing_m * (network::weather_grid_side / 2);

float narrow(double value) { return static_cast<float>(value); }

// Cover is complete from a combined cloud content of 1/450, about 0.0022; 0.001 gives 0.45.
float cloud_cover(const CoupledAtmosphereSample& sample) {
  return narrow(std::clamp((sample.atmosphere.cloud_liquid + sample.atmosphere.cloud_ice) * 450.0, 0.0, 1.0));
}

// Turbulence of 16 gives 4 * 0.125 = 0.5, and 64 or more gives the full 1.
float front_intensity(const CoupledAtmosphereSample& sample) {
  return narrow(std::clamp(std::sqrt(sample.atmosphere.turbulence) * 0.125, 0.0, 1.0));
}

// Drier air lifts the base: a humidity of 0.6 gives 0.4 * 2,500 = 1,000 m. Saturated air would put
// it at 0, so 80 m is the floor.
float cloud_base_m(const CoupledAtmosphereSample& sample) {
  return narrow(std::max(80.0, std::clamp(1.0 - sample.atmosphere.relative_humidity, 0.0, 1.0) * 2'500.0));
}

network::WeatherCell weather_cell(const CoupledAtmosphereSample& sample) {
  const float rate_mm_h = narrow(precipitation_mm_h(sample));
  // The sign of the rate tells snow from rain: 3 mm/h goes out as -3 when the air is cold enough
  // for snow.
  const bool would_snow = celsius(sample.atmosphere.temperature_k) <= atmosphere::warmest_snow_c;
  return {cloud_cover(sample), would_snow ? -rate_mm_h : rate_mm_h, front_intensity(sample), cloud_base_m(sample)};
}

CoupledAtmosphereSample air_around(const Weather& weather, const PlayerState& viewer) {
  return must(weather.air_at(viewer.region.frame, viewer.body.position), "player atmosphere sample must be valid");
}

FrameChange from_tangent_frame(const PlayerState& viewer) {
  return {tangent_frame_at(viewer.position()), viewer.region.frame};
}

// Reads world.simulation_time_s, so the caller has to set it first.
void describe_sun(network::WorldSnapshot& world, const PlayerState& viewer) {
  const planet::GeodeticCoord coord =
      must(viewer.position().to_geodetic(), "authoritative character position must be geodetic");
  const atmosphere::SolarGeometry sun = atmosphere::solar_at_position(coord, world.simulation_time_s);
  world.day_phase = sun.day_phase;
  world.year_phase = sun.year_phase;
  world.season = sun.season;
  world.solar_declination_rad = sun.solar_declination_rad;
  world.solar_elevation = sun.solar_elevation;
  world.daylight = sun.daylight;
  world.sun_direction_local = from_tangent_frame(viewer).direction(sun.sun_direction_local);
}

void describe_air(network::WorldSnapshot& world, const CoupledAtmosphereSample& sample, const PlayerState& viewer) {
  const atmosphere::AtmospherePointSample& air = sample.atmosphere;
  world.base_temperature_c = celsius(sample.surface_temperature_k);
  world.temperature_c = world.wind_heat = celsius(air.temperature_k);
  world.relative_humidity = narrow(air.relative_humidity);
  world.pressure_hpa = narrow(air.pressure_pa * 0.01);
  world.cold_front_intensity = front_intensity(sample);
  world.cloud_cover = cloud_cover(sample);
  world.cloud_base_m = cloud_base_m(sample);
  world.precipitation_kind = precipitation_kind(sample);
  world.precipitation_rate_mm_h = narrow(precipitation_mm_h(sample));
  world.wind_speed_m_s = narrow(std::hypot(air.wind_east_m_s, air.wind_north_m_s));
  // East is x and north is z in the tangent frame; the conversion turns the wind into the axes of
  // the viewer's region.
  const glm::vec3 wind_m_s =
      from_tangent_frame(viewer).direction(glm::dvec3(air.wind_east_m_s, 0.0, air.wind_north_m_s));
  // Calm air has no direction to normalize, so it gets +x and the receiver still has a unit
  // vector.
  world.wind_direction_local_xz = try_normalize(xz(wind_m_s)).value_or(glm::vec2(1.0f, 0.0f));
  // Over land there is no sea to measure, and the surface temperature stands in.
  world.sea_surface_temperature_c =
      celsius(sample.over_water ? sample.sea_surface_temperature_k : sample.surface_temperature_k);
  world.downward_shortwave_w_m2 = narrow(sample.downward_shortwave_w_m2);
  world.surface_enthalpy_flux_w_m2 = narrow(sample.surface_enthalpy_flux_w_m2);
  world.atmosphere_revision = air.revision;
}

void describe_waves(network::WorldSnapshot& world, const vehicle::WaveSample& waves) {
  world.wave_height_m = waves.surface_height_m;
  world.significant_wave_height_m = waves.significant_height_m;
  world.wave_period_s = waves.period_s;
  world.wave_fetch_m = waves.fetch_m;
  world.water_depth_m = waves.water_depth_m;
}

}  // namespace

network::WorldSnapshot world_snapshot(const Session& session, const Weather& weather, const PlayerState& viewer) {
  const double time_s = session.environment_time_s();
  network::WorldSnapshot world{.identity = session.identity, .simulation_time_s = static_cast<float>(time_s)};
  describe_sun(world, viewer);
  describe_air(world, air_around(weather, viewer), viewer);
  describe_waves(world, must(weather.wave_sample_at_world(viewer.region.frame, viewer.body.position, time_s),
                             "authoritative character must remain inside its planet region"));
  return world;
}

network::RegionalWeatherSnapshot regional_weather_snapshot(const Weather& weather, const PlayerState& viewer) {
  const CoupledAtmosphereSample own = air_around(weather, viewer);
  network::RegionalWeatherSnapshot grid{own.atmosphere.revision, xz(viewer.body.position) - grid_reach_m};
  for (std::size_t index = 0; index < grid.cells.size(); ++index) {
    // Cells run along x first, then z: with a side of 5, index 7 is 2 steps along x and 1 along z.
    const glm::vec2 steps(index % network::weather_grid_side, index / network::weather_grid_side);
    const glm::vec2 cell_m = grid.origin_local_xz_m + cell_spacing_m * steps;
    const planet::GeodeticCoord point =
        must(viewer.region.frame.local_f32_to_fixed({cell_m.x, viewer.body.position.y, cell_m.y}).to_geodetic(),
             "regional weather sample position must be geodetic");
    // A cell without a sample of its own repeats the viewer's air, so the grid has no gaps.
    grid.cells[index] = weather_cell(weather.sample_atmosphere_blended(point, SampleHeight::NearSurface).value_or(own));
  }
  return grid;
}

}  // namespace game::server
