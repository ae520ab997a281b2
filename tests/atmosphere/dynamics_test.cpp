/*
 * Steps the winds and masses of a small grid and compares them with values worked out by hand.
 * Tests on the fixture change its air, metrics or configuration first, then call `step`, which
 * fails the test if the step is refused. Rounding and the scheduler, on which repeatable steps
 * rest, are tested at the end.
 */
#include "atmosphere/dynamics.hpp"

#include <gtest/gtest.h>

#include "atmosphere/quantize.hpp"
#include "kit/results.hpp"
#include "patches.hpp"

namespace engine::atmosphere {
namespace {

/// Two by two columns of the usual size, over flat ground.
struct Dynamics : testing::Test {
  AtmosphereStepDiagnostics step() { return kit::value_of(step_atmosphere(state, metrics, config)); }
  void blow_east(double speed_m_s) { std::ranges::fill(air.wind_east_m_s, speed_m_s); }

  // Two columns over a 24th of the patch are as wide as 48 over all of it.
  AtmosphereGridMetrics metrics = AtmosphereGridMetrics::from_topology({2, patch_size_m / 24.0, {}});
  AtmosphereState state{.current = AtmosphereBuffer::horizontally_uniform(4, 101'325.0, 285.0, 0.006)};
  // Refers into `state`, so it must be declared after it; it shows the air as it is after each
  // step.
  AtmosphereBuffer& air = state.current;
  AtmosphereDynamicsConfig config;
  const double layer_kg_m2 = air.air_mass_kg_m2[0];
};

TEST_F(Dynamics, CarriesAirDownwindAndPushesBack) {
  blow_east(10.0);
  air.cloud_liquid[5] = 0.01;
  EXPECT_EQ(step().limited_fluxes, 0u);
  // 10 m/s for 30 s covers 0.144 of a column's width, and a tenth of that is carried over.
  EXPECT_NEAR(air.air_mass_kg_m2[5] / layer_kg_m2, 1.0 - 0.0144, 1e-9);
  EXPECT_NEAR(air.cloud_liquid[cell_index(1, 5)], 0.01 * 0.0144 / 1.0144, 4e-6);
  // One column lost 0.0144 of its pressure and its neighbour gained as much, hence the 2. The wind
  // drops to about 5 m/s.
  const double gradient_pa_m = 2.0 * 0.0144 * 101'325.0 / (patch_size_m / 48.0);
  EXPECT_NEAR(air.wind_east_m_s[5], 10.0 - 0.1 * gradient_pa_m * 30.0 / (air.air_mass_kg_m2[5] / 1000.0), 1e-3);
}

TEST_F(Dynamics, LimitsOutflowAndWindSpeed) {
  config.pressure_gradient_factor = 0.0;
  blow_east(-400.0);
  const AtmosphereStepDiagnostics done = step();
  // Forty times the wind above would carry off 0.576 of the layer; the limit stops it at 0.36.
  EXPECT_NEAR(air.air_mass_kg_m2[cell_index(1, 0)] / layer_kg_m2, 0.64, 1e-9);
  EXPECT_EQ(done.limited_fluxes, 36u);
  EXPECT_EQ(done.limited_wind_cells, 48u);
  // 120 less 2^-12.
  EXPECT_NEAR(done.max_wind_speed_m_s, 119.999755859375, 1e-9);
  EXPECT_EQ(kit::outcome_of(validate_atmosphere_bounds(air)),
            "atmosphere pressure violates the public physical bounds");
}

TEST_F(Dynamics, TurnsTheWindRightInTheNorthAndDragsTheLowestLayer) {
  config.advection_factor = 0.0;
  std::ranges::fill(metrics.cell_latitude_rad, pi<double> / 4.0);
  blow_east(100.0);
  step();
  // -100 m/s * 30 s * 2Ω sin 45°, with Ω = 7.292e-5 rad/s.
  EXPECT_NEAR(air.wind_north_m_s[5], -0.3093786, 2e-4);
  EXPECT_NEAR(air.wind_east_m_s[0] / air.wind_east_m_s[5], 0.9958333, 1e-5);
}

TEST_F(Dynamics, DrivesAThinLayerNoHarderThanItsColumn) {
  // Mixing between layers would blur the comparison of layers 5 and 6.
  config.vertical_mixing_rate_per_s = 0.0;
  air.air_mass_kg_m2[5] *= 0.1;
  step();
  EXPECT_LT(air.wind_east_m_s[5], -1.0);
  EXPECT_EQ(air.wind_east_m_s[5], air.wind_east_m_s[6]);
}

TEST_F(Dynamics, RefusesBadInputUntouched) {
  const AtmosphereBuffer before = air;
  EXPECT_EQ(kit::outcome_of(step_atmosphere(state, metrics, {.max_outflow_fraction = 0.6})),
            "invalid atmosphere dynamics configuration");
  EXPECT_EQ(kit::outcome_of(step_atmosphere(state, coast_patch().metrics, config)),
            "atmosphere state and topology sizes disagree");
  EXPECT_TRUE(air == before && !state.scratch && state.revision == 0);
}

TEST(PatchDynamics, ConservesAirAndWater) {
  CoupledAtmosphere patch = coast_patch();
  const AtmosphereStepDiagnostics done = kit::value_of(step_atmosphere(patch.state, patch.metrics, {}));
  EXPECT_NEAR(done.air_mass_after_kg / done.air_mass_before_kg, 1.0, 1e-12);
  EXPECT_NEAR(done.water_mass_after_kg / done.water_mass_before_kg, 1.0, 1e-6);
}

TEST(Quantize, RoundsTiesToEvenAndDropsWhatIsNotFinite) {
  // Comparing keys instead of values also tells -0.0 from 0.0, which -0.2 must round to with its
  // sign.
  for (const double value : {0.5, 1.5, -2.5, -0.2, 0x1p52 - 0.5, 0x1p52 + 1.0, -1e300}) {
    EXPECT_EQ(total_order_key(nearest_integer(value)), total_order_key(std::rint(value))) << value;
  }
  for (const double value : {-5.0, std::nan(""), infinity<double>})
    EXPECT_EQ(quantized_non_negative(value, 0.0625), 0.0);
  EXPECT_EQ(quantized(-3.00001, 0x1p-12), -3.0);
}

TEST(Scheduler, KeepsTheTimeThatItCannotStepYet) {
  AtmosphereScheduler scheduler;
  // Ten steps of 30 s are due, but one call grants at most 8; the next grants the other 2 and 1 s
  // remains.
  EXPECT_EQ(scheduler.advance(301'000'000'000), 8u);
  EXPECT_EQ(scheduler.advance(0), 2u);
  EXPECT_EQ(scheduler.accumulator_ns, 1'000'000'000u);
}

}  // namespace
}  // namespace engine::atmosphere
