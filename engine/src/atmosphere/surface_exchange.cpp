/*
 * Exchanges heat, water and sunlight between the lowest air layer and the surface under each
 * column. For a column, the meeting of air and surface gives the bulk fluxes and the radiation;
 * these step the ocean and the land, and then the same fluxes feed the air. Land and water shares
 * are weighted by `water_fraction` throughout. Columns do not depend on each other, so ranges of
 * them run side by side, with the sun's clock and places worked out beforehand.
 */
#include <cstring>
#include <utility>

#include "atmosphere/columns.hpp"
#include "atmosphere/land.hpp"
#include "atmosphere/ocean.hpp"
#include "atmosphere/solar.hpp"
#include "atmosphere/system.hpp"
#include "atmosphere/thermodynamics.hpp"

namespace engine::atmosphere {
namespace {

constexpr double solar_constant_w_m2 = 1361.0;
constexpr double clear_sky_transmission = 0.72;
constexpr double stefan_boltzmann_w_m2_k4 = 5.670374419e-8;

/// The radiation at the surface of one column.
struct Radiation {
  // Sunlight reaching the surface, before any is reflected. The absorbed part uses the albedo
  // blended over land and water, while the two water parts are per area of water alone and are
  // scaled later in `step_surface`. Net longwave is positive when the surface gains heat.
  double sunlight_w_m2;
  double absorbed_w_m2;
  double into_mixed_layer_w_m2;
  double into_deep_water_w_m2;
  double net_longwave_w_m2;
};

double by_cover(const CoupledSurfaceCell& cell, double of_land, double of_water) {
  // With a water fraction of 0.25 the result is three quarters of the land value and one quarter
  // of the water value.
  return of_land * (1.0 - cell.water_fraction) + of_water * cell.water_fraction;
}

BulkExchangeInput meeting_of(const AtmosphereBuffer& air, std::size_t column, const CoupledSurfaceCell& cell) {
  const std::size_t lowest = cell_index(column, 0);
  const double pressure_pa = air.surface_pressure_pa[column];
  // The air's potential temperature is turned into a real one with the surface pressure, so that
  // it can be compared with the surface. Open water counts as fully moist, while land counts by
  // its soil wetness. The surface is ice once more than half the ice cover is reached, above
  // 229.25 kg/m².
  return {.surface_temperature_k = by_cover(cell, cell.upper_soil_temperature_k(), cell.sea_surface_temperature_k()),
          .air_temperature_k = air.potential_temperature_k[lowest] * exner_factor(pressure_pa),
          .pressure_pa = pressure_pa,
          .specific_humidity = air.specific_humidity[lowest],
          .wind_m_s = glm::vec2(air.wind_east_m_s[lowest], air.wind_north_m_s[lowest]),
          .moisture_availability = by_cover(cell, soil_wetness(cell), 1.0),
          .ice_surface = cell.ice_fraction() > 0.5};
}

double cloud_cover(const AtmosphereBuffer& air, std::size_t column) {
  const std::size_t lowest = cell_index(column, 0);
  // Cover is full from 0.002 kg of cloud water and ice per kg of air, and half at 0.001. Layers
  // above the lowest do not count.
  return std::clamp(500.0 * (air.cloud_liquid[lowest] + air.cloud_ice[lowest]), 0.0, 1.0);
}

double net_longwave_w_m2(const CoupledSurfaceCell& cell, const BulkExchangeInput& meeting, double cloud) {
  // The floor of 1 Pa keeps the root below meaningful in dry air.
  const double vapour_hpa = std::max(vapour_pressure_pa(meeting.pressure_pa, meeting.specific_humidity), 1.0) * 0.01;
  const double clear_sky = 1.24 * std::pow(vapour_hpa / meeting.air_temperature_k, 1.0 / 7.0);
  const auto glow_w_m2 = [](double emissivity, double temperature_k) {
    return emissivity * stefan_boltzmann_w_m2_k4 * squared(squared(temperature_k));
  };
  // What the sky sends down less what the surface sends up. With 10 hPa of vapour at 288 K the
  // clear-sky emissivity is about 0.767; a full cloud cover adds 0.22, and the 0.987 is cut to
  // 0.98.
  return glow_w_m2(std::clamp(clear_sky + 0.22 * squared(cloud), 0.55, 0.98), meeting.air_temperature_k) -
         glow_w_m2(by_cover(cell, 0.95, 0.97), meeting.surface_temperature_k);
}

/// Water mirrors a low sun.
double water_albedo(double sun_height) {
  // The limit of 1 guards against a height that rounding has pushed above 1. A height of 0.5 gives
  // 0.06 + 0.2 * 0.5^5 = 0.06625, so the albedo climbs steeply just near the horizon.
  const double lowness = 1.0 - std::min(sun_height, 1.0);
  return std::clamp(0.06 + 0.2 * (squared(squared(lowness)) * lowness), 0.06, 0.26);
}

/// Red light is gone within a metre of water, while blue light reaches tens of metres.
double share_absorbed_above(double depth_m) {
  // The red share of 0.58 fades over 0.35 m and the blue share of 0.42 over 23 m. A layer of 30 m
  // takes all the red and about 73% of the blue, 0.886 in all, and a depth of 0 takes nothing.
  return std::clamp(0.58 * (1.0 - std::exp(-depth_m / 0.35)) + 0.42 * (1.0 - std::exp(-depth_m / 23.0)), 0.0, 1.0);
}

Radiation radiation_at(const CoupledSurfaceCell& cell, const BulkExchangeInput& meeting, double cloud,
                       double sun_height) {
  // Most columns have no cloud at all, or are overcast: there the power is 0 or 1 exactly, as `pow` would give it.
  const double cloud_power = cloud == 0.0 ? 0.0 : cloud == 1.0 ? 1.0 : std::pow(cloud, 3.4);
  // An overhead sun in a clear sky gives 1361 * 0.72 = 979.92 W/m², and full cloud leaves a
  // quarter of that, 244.98.
  const double sunlight_w_m2 = sun_height * solar_constant_w_m2 * clear_sky_transmission * (1.0 - 0.75 * cloud_power);
  const double albedo = std::clamp(by_cover(cell, cell.land_albedo, water_albedo(sun_height)), 0.0, 1.0);
  const double into_water_w_m2 = sunlight_w_m2 - water_albedo(sun_height) * sunlight_w_m2;
  const double into_mixed_layer_w_m2 = share_absorbed_above(std::max(cell.ocean_mixed_depth_m, 0.0)) * into_water_w_m2;
  // The deep water gets what the mixed layer leaves, so the two parts add up to the light that
  // enters the water.
  return {.sunlight_w_m2 = sunlight_w_m2,
          .absorbed_w_m2 = (1.0 - albedo) * sunlight_w_m2,
          .into_mixed_layer_w_m2 = into_mixed_layer_w_m2,
          .into_deep_water_w_m2 = into_water_w_m2 - into_mixed_layer_w_m2,
          .net_longwave_w_m2 = net_longwave_w_m2(cell, meeting, cloud)};
}

void step_surface(CoupledSurfaceCell& cell, const Radiation& radiation, const BulkExchangeFluxes& fluxes,
                  const glm::vec2& wind_m_s, double dt_s) {
  // Negative evaporation is dew. It is split off here so that evaporation stays at or above zero
  // and the dew reaches the surface as rain.
  const double dew_kg_m2_s = std::max(-fluxes.evaporation_kg_m2_s, 0.0);
  const double evaporation_kg_m2_s = std::max(fluxes.evaporation_kg_m2_s, 0.0);
  // Taking the fallen water and setting it to zero in one go makes sure that it is used once.
  // Division by the step turns the mass into a rate, so 6 kg/m² over 30 s becomes 0.2 kg/m² each
  // second; `dt_s` must not be zero.
  const double rain_kg_m2_s = std::exchange(cell.rain_accumulated_kg_m2, 0.0) / dt_s + dew_kg_m2_s;
  const double snow_kg_m2_s = std::exchange(cell.snow_accumulated_kg_m2, 0.0) / dt_s;
  const double water = cell.water_fraction;
  const double land = 1.0 - water;

  // Heat and water are scaled by the water share here and by the land share below, so a flux
  // splits between the two without loss. Stress, wind speed and depth are not amounts to be shared
  // out and go in whole. Sunlight for the deep water is passed apart from the heat of the mixed
  // layer.
  step_ocean_column(cell, {.heat_flux_w_m2 = water * (radiation.net_longwave_w_m2 + radiation.into_mixed_layer_w_m2 -
                                                      fluxes.sensible_heat_w_m2 - fluxes.latent_heat_w_m2),
                           .deep_shortwave_w_m2 = water * radiation.into_deep_water_w_m2,
                           .rain_kg_m2_s = water * rain_kg_m2_s,
                           .snow_kg_m2_s = water * snow_kg_m2_s,
                           .evaporation_kg_m2_s = water * evaporation_kg_m2_s,
                           .stress_n_m2 = fluxes.stress_n_m2,
                           .wind_speed_m_s = std::hypot(wind_m_s.x, wind_m_s.y),
                           .water_depth_m = cell.water_depth_m,
                           .dt_s = dt_s});
  const LandColumnForcing on_land{.absorbed_shortwave_w_m2 = land * radiation.absorbed_w_m2,
                                  .net_longwave_w_m2 = land * radiation.net_longwave_w_m2,
                                  .sensible_heat_w_m2 = land * fluxes.sensible_heat_w_m2,
                                  .latent_heat_w_m2 = land * fluxes.latent_heat_w_m2,
                                  .rain_kg_m2_s = land * rain_kg_m2_s,
                                  .snow_kg_m2_s = land * snow_kg_m2_s,
                                  .evaporation_kg_m2_s = land * evaporation_kg_m2_s};
  step_land_column(cell, on_land, dt_s);

  // Stored unscaled, for the whole column.
  cell.surface_enthalpy_flux_w_m2 = fluxes.sensible_heat_w_m2 + fluxes.latent_heat_w_m2;
  cell.downward_shortwave_w_m2 = radiation.sunlight_w_m2;
  // Comes last, so that the ocean, the land and the stored fluxes all end on their grids.
  cell.quantize_in_place();
}

void feed_lowest_layer(AtmosphereBuffer& air, std::size_t column, const BulkExchangeFluxes& fluxes, double dt_s) {
  const std::size_t lowest = cell_index(column, 0);
  // The floor of 1 kg/m² keeps the divisions below finite for a layer with almost no air.
  const double mass_kg_m2 = std::max(air.air_mass_kg_m2[lowest], 1.0);
  air.specific_humidity[lowest] =
      std::max(air.specific_humidity[lowest] + fluxes.evaporation_kg_m2_s * dt_s / mass_kg_m2, 0.0);
  // Sensible heat alone warms the air here, as latent heat leaves the surface bound in the vapour.
  air.potential_temperature_k[lowest] += fluxes.sensible_heat_w_m2 * dt_s / (air_heat_capacity_j_kg_k * mass_kg_m2);
}

}  // namespace

const std::vector<SolarPlace>& CoupledAtmosphere::find_solar_places() {
  SurfaceWorkspace& kept = workspace.surface;
  const std::size_t columns = topology.cells.size();
  // A different count ends the search before the loop reads `places_of`, which may be too short.
  bool is_known = kept.places_of.size() == columns;
  for (std::size_t column = 0; is_known && column < columns; ++column) {
    is_known =
        std::memcmp(&kept.places_of[column], &topology.cells[column].geodetic, sizeof(planet::GeodeticCoord)) == 0;
  }
  if (!is_known) {
    // One changed coordinate renews all places. Both vectors get their size before the parallel
    // loop, in which each column writes just its own entries.
    kept.places_of.resize(columns);
    kept.solar_places.resize(columns);
    for_each_column(columns, [&](std::size_t column) {
      kept.places_of[column] = topology.cells[column].geodetic;
      kept.solar_places[column] = SolarPlace::of(topology.cells[column].geodetic);
    });
  }
  return kept.solar_places;
}

void CoupledAtmosphere::step_surface_exchange(double dt_s, float environment_time_s) {
  const SolarClock sun(environment_time_s);
  // Has to be done before the parallel loop, because it may rewrite the workspace that the tasks
  // then read.
  const std::vector<SolarPlace>& places = find_solar_places();
  for_each_column_range(surface_cells.size(),
                        [&](std::size_t begin, std::size_t end) { exchange_surface(begin, end, dt_s, sun, places); });
}

void CoupledAtmosphere::exchange_surface(std::size_t begin, std::size_t end, double dt_s, const SolarClock& sun,
                                         const std::vector<SolarPlace>& places) {
  for (std::size_t column = begin; column < end; ++column) {
    CoupledSurfaceCell& cell = surface_cells[column];
    // Fluxes and radiation are both worked out from the air and surface as they were before either
    // is changed, so what the surface loses is what the air receives.
    const BulkExchangeInput meeting = meeting_of(state.current, column, cell);
    const BulkExchangeFluxes fluxes = bulk_surface_exchange(meeting);
    // A sun below the horizon has a negative elevation and counts as 0, which gives no sunlight at
    // night.
    const Radiation radiation = radiation_at(cell, meeting, cloud_cover(state.current, column),
                                             std::max(sun.solar_elevation(places[column]), 0.0f));
    step_surface(cell, radiation, fluxes, meeting.wind_m_s, dt_s);
    // Changes the current air in place, not the scratch.
    feed_lowest_layer(state.current, column, fluxes, dt_s);
  }
}

}  // namespace engine::atmosphere
