/*
 * Exercises the physics that works within a column: phase changes of water, turbulence, exchange
 * with the surface, and the ocean and land below. Some tests step a single parcel or surface cell,
 * others a whole still patch whose buffers they edit first and read afterwards. Many expectations
 * are budgets: water or heat that leaves one store has to turn up in another.
 */
#include <gtest/gtest.h>

#include "atmosphere/dynamics.hpp"
#include "atmosphere/land.hpp"
#include "atmosphere/microphysics.hpp"
#include "atmosphere/ocean.hpp"
#include "atmosphere/thermodynamics.hpp"
#include "patches.hpp"

namespace engine::atmosphere {
namespace {

// Counts only what is still in the air; the caller adds what fell out.
float water_of(const MicrophysicsParcel& parcel) {
  return parcel.vapour + parcel.cloud_liquid + parcel.rain + parcel.cloud_ice + parcel.snow;
}

TEST(Microphysics, ChangesPhaseWithoutLosingWaterOrHeat) {
  using Done = MicrophysicsTendencies;
  // Pairs each parcel with the process that it must set going, named by a pointer to the member
  // that reports it.
  const struct {
    MicrophysicsParcel parcel;
    float Done::*process;
  } cases[] = {
      {{.temperature_k = 280.0f, .vapour = 0.012f}, &Done::condensation},
      {{.temperature_k = 260.0f, .vapour = 0.004f}, &Done::deposition},
      {{.temperature_k = 290.0f, .cloud_liquid = 0.001f, .rain = 0.002f}, &Done::evaporation},
      {{.temperature_k = 260.0f, .cloud_ice = 0.0005f, .snow = 0.002f}, &Done::sublimation},
      {{.temperature_k = 250.0f, .vapour = 0.0005f, .cloud_liquid = 0.002f, .rain = 0.001f}, &Done::freezing},
      {{.temperature_k = 280.0f, .vapour = 0.007f, .cloud_ice = 0.002f}, &Done::melting},
      {{.temperature_k = 300.0f, .vapour = 0.026f, .cloud_liquid = 0.3f}, &Done::rain_out},
      {{.temperature_k = 250.0f, .vapour = 0.001f, .cloud_ice = 0.3f}, &Done::snow_out},
  };
  // Copied out of the constant table, because the step changes the parcel in place.
  for (auto [parcel, process] : cases) {
    parcel.pressure_pa = 90'000.0f;
    const MicrophysicsParcel before = parcel;
    const Done done = step_microphysics(parcel, 30.0f, {});
    EXPECT_GT(done.*process, 1e-4f);
    EXPECT_NEAR(water_of(parcel) + done.rain_out + done.snow_out, water_of(before), 1e-7f);
    EXPECT_NEAR(parcel.temperature_k - before.temperature_k, done.latent_heating / 1004.0f, 1e-3f);
    // Evaporation, sublimation and melting draw heat from the air. The two cases of fallout start
    // with more vapour than the air can hold, so they warm it as well.
    EXPECT_EQ(done.latent_heating > 0.0f,
              process != &Done::evaporation && process != &Done::sublimation && process != &Done::melting);
    // Ice and snow share one limit of 0.1, so the parcel with 0.3 of cloud ice must drop about
    // 0.2. The excess digit allows for float rounding.
    EXPECT_LE(std::max({parcel.cloud_liquid, parcel.rain, parcel.cloud_ice + parcel.snow}), 0.1000001f);
  }
}

TEST(Microphysics, LeavesAirBelowItsRangeAsColdAsItWas) {
  CoupledAtmosphere patch = still_patch(285.0, 0.0);
  patch.step_microphysics(30.0);
  EXPECT_EQ(patch.state.current.potential_temperature_k[layer_count - 1], 285.0);
}

TEST(Microphysics, HandsItsRainToTheSoilInTheNextExchange) {
  CoupledAtmosphere patch = still_patch(290.0, 0.0);
  // The last column of the first row, at the eastern end, where the patch is land.
  const std::size_t on_land = patch_side - 1;
  patch.state.current.specific_humidity[cell_index(on_land, 0)] = 0.0109;
  patch.state.current.rain_water[cell_index(on_land, 0)] = 0.01;
  patch.step_microphysics(30.0);

  const CoupledSurfaceCell& cell = patch.surface_cells[on_land];
  const double fallen_kg_m2 = cell.rain_accumulated_kg_m2;
  // A layer holds 861 kg/m² of air, so 0.01 of rain is 8.61 kg/m², of which 0.417 falls within the
  // step: about 3.59.
  EXPECT_NEAR(fallen_kg_m2, 0.417 * 0.01 * 861.0, 0.05);
  EXPECT_NEAR(cell.precipitation_rate_kg_m2_s, fallen_kg_m2 / 30.0, 1e-9);
  patch.step_surface_exchange(30.0, 0.0f);
  EXPECT_NEAR(cell.soil_water_kg_m2, 75.0 + fallen_kg_m2, 0.01);
  // The exchange empties the store once the soil has the rain, or the next one would add it again.
  EXPECT_EQ(cell.rain_accumulated_kg_m2, 0.0);
}

TEST(Turbulence, GrowsUnderColderAirAndDecaysElsewhere) {
  CoupledAtmosphere patch = still_patch(285.0, 0.0);
  AtmosphereBuffer& air = patch.state.current;
  // Layer 3 is now warmer than layer 4 above it and grows turbulent, while layer 2 lies under
  // warmer air and stays calm.
  air.potential_temperature_k[3] += 2.0;
  air.turbulence[11] = 10.0;
  // A flux equal to the layer's mass heats it by 1 W/kg, so the expected value does not depend on
  // that mass.
  patch.surface_cells[0].surface_enthalpy_flux_w_m2 = air.air_mass_kg_m2[0];
  patch.step_convective_turbulence(30.0);
  EXPECT_NEAR(air.turbulence[0], 1.2, 1e-12);
  EXPECT_EQ(air.turbulence[2], 0.0);
  EXPECT_NEAR(air.turbulence[3], 0.72, 1e-12);
  // Nothing lies above the top layer to feed it, so it only decays: 10 * exp(-30 / 1800).
  EXPECT_NEAR(air.turbulence[11], 9.834714538, 1e-9);
}

TEST(SurfaceExchange, FollowsTheSunAndTheClouds) {
  CoupledAtmosphere patch = still_patch(285.0, 0.006);
  // At the same place both columns see the same sun, which leaves the cloud alone to account for
  // the quarter.
  patch.topology.cells[0].geodetic = patch.topology.cells[1].geodetic = {};
  patch.state.current.cloud_liquid[cell_index(1, 0)] = 0.002;
  patch.step_surface_exchange(30.0, 150.0f);
  EXPECT_NEAR(patch.surface_cells[0].downward_shortwave_w_m2, 979.92, 0.1);
  EXPECT_NEAR(patch.surface_cells[1].downward_shortwave_w_m2, 979.92 / 4.0, 0.1);
  patch.step_surface_exchange(30.0, 450.0f);
  EXPECT_EQ(patch.surface_cells[0].downward_shortwave_w_m2, 0.0);
}

TEST(SurfaceExchange, DryGroundGivesNoWaterButTakesDew) {
  BulkExchangeInput meeting{.surface_temperature_k = 295.0,
                            .air_temperature_k = 290.0,
                            .pressure_pa = 1e5,
                            .specific_humidity = 0.01,
                            .wind_m_s = {0.0f, -5.0f}};
  const BulkExchangeFluxes by_day = bulk_surface_exchange(meeting);
  EXPECT_EQ(by_day.evaporation_kg_m2_s, 0.0);
  EXPECT_NEAR(by_day.sensible_heat_w_m2, 41.96, 0.05);
  EXPECT_NEAR(by_day.stress_n_m2.y, -0.03323f, 1e-4f);
  // Saturated air at 280 K holds about 0.0062 of vapour, less than the 0.01 in the air, so water
  // moves down to the ground.
  meeting.surface_temperature_k = 280.0;
  EXPECT_LT(bulk_surface_exchange(meeting).evaporation_kg_m2_s, 0.0);
}

TEST(Ocean, FreezesAndThawsWithoutLosingWater) {
  CoupledSurfaceCell cell;
  const auto heat = [&](double joules_m2) {
    // With a step of one second the flux in watts equals the heat in joules. Water and ice
    // together must stay at 30 m * 1025 kg/m³.
    step_ocean_column(cell, {.heat_flux_w_m2 = joules_m2, .water_depth_m = 200.0, .dt_s = 1.0});
    EXPECT_NEAR(cell.ocean_mixed_mass_kg_m2 + cell.sea_ice_kg_m2, 30'750.0, 1e-6);
  };
  heat(-3e8);
  // Cooling the water by 1.9223 K to its freezing point takes 2.36e8 of the 3e8 J/m²; the rest
  // freezes about 194 kg/m².
  EXPECT_NEAR(cell.sea_ice_kg_m2, (3e8 - 30'750.0 * 3990.0 * 1.9223) / 330'367.0, 0.1);
  EXPECT_NEAR(cell.sea_surface_temperature_k(), 271.2277, 1e-4);
  heat(3e8);
  EXPECT_EQ(cell.sea_ice_kg_m2, 0.0);
  EXPECT_NEAR(cell.sea_surface_temperature_k(), zero_celsius_k, 1e-6);
  // Twice what freezing the whole layer takes: 1 kg/m² stays liquid and the remaining cold goes
  // into the ice.
  heat(-2e10);
  EXPECT_NEAR(cell.ocean_mixed_mass_kg_m2, 1.0, 1e-6);
  EXPECT_LT(cell.sea_ice_temperature_k, 200.0);
}

TEST(Ocean, DeepensItsMixedLayerInWindButNotThroughTheBottom) {
  CoupledSurfaceCell cell;
  step_ocean_column(cell, {.stress_n_m2 = {1.0f, 0.0f}, .wind_speed_m_s = 20.0, .water_depth_m = 200.0, .dt_s = 30.0});
  EXPECT_NEAR(cell.ocean_mixed_mass_kg_m2, 30.015 * 1025.0, 1e-6);
  // A shallower bottom cuts the layer to 12 m, and salt must leave along with the water to keep
  // its share at 0.035.
  step_ocean_column(cell, {.water_depth_m = 12.0, .dt_s = 30.0});
  EXPECT_NEAR(cell.ocean_mixed_depth_m, 12.0, 1e-9);
  EXPECT_NEAR(cell.ocean_mixed_salt_kg_m2 / cell.ocean_mixed_mass_kg_m2, 0.035, 1e-9);
}

TEST(Land, SpendsItsWarmthOnSnowFirstAndShedsWhatItCannotHold) {
  CoupledSurfaceCell cell{.snow_water_kg_m2 = 3.0};
  // Exactly the heat that melts 1 kg of snow, so none is left to warm the soil.
  step_land_column(cell, {.absorbed_shortwave_w_m2 = 334'000.0}, 1.0);
  EXPECT_EQ(cell.snow_water_kg_m2, 2.0);
  EXPECT_EQ(cell.soil_water_kg_m2, 76.0);
  EXPECT_EQ(cell.soil_upper_heat_j_m2, 0.0);
  // 76 + 100 would make 176 kg/m²; the soil keeps 150 and sheds 26.
  step_land_column(cell, {.net_longwave_w_m2 = -50.0, .rain_kg_m2_s = 100.0}, 1.0);
  EXPECT_EQ(cell.snow_water_kg_m2, 2.0);
  EXPECT_EQ(cell.soil_water_kg_m2, 150.0);
}

}  // namespace
}  // namespace engine::atmosphere
