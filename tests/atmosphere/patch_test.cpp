/*
 * Runs whole patches: building them from ground and seed, advancing them, saving and restoring,
 * sampling at a point, and starting weather scenarios. The central promise is that a patch evolves
 * to the same bytes whatever the number of workers and whether or not it was saved in between.
 * Checkpoints are therefore compared in encoded form, and damaged ones must be refused with a
 * message that does not depend on the workers either.
 */
#include <gtest/gtest.h>

#include "atmosphere/sampling.hpp"
#include "kit/results.hpp"
#include "patches.hpp"
#include "support/binary.hpp"
#include "support/pool.hpp"

namespace engine::atmosphere {
namespace {

// About a tenth of a step of 30 s, and no even divisor of it, so time is left over between steps.
constexpr std::uint64_t tick_ns = 2'880'000'000;

void run_ticks(CoupledAtmosphere& patch, int ticks) {
  // Unwraps the result of every tick, so that a failed one does not pass unnoticed.
  for (int tick = 0; tick < ticks; ++tick) kit::value_of(advance_patches(std::array{&patch}, tick_ns, 100.0f).at(0));
}

Bytes saved(const CoupledAtmosphere& patch) { return kit::value_of(binary::encode(patch.checkpoint())); }

TEST(Patch, TakesItsSurfaceFromTheGroundAndItsFrontsFromTheSeed) {
  // The second patch differs in its seed, 8, which must show in the winds.
  const CoupledAtmosphere patch = coast_patch(), reseeded = coast_patch(400.0, 8);
  EXPECT_EQ(kit::outcome_of(patch.validate_completed_state()), "ok");
  EXPECT_EQ(patch.surface_cells.front().water_depth_m, 200.0);
  EXPECT_EQ(patch.surface_cells.back().water_fraction, 0.0);
  EXPECT_EQ(patch.surface_cells.back().land_albedo, 0.2);
  EXPECT_NEAR(patch.metrics.surface_elevation_m.back(), 392.0, 1.0);
  EXPECT_FALSE(patch.state.current.wind_north_m_s == reseeded.state.current.wind_north_m_s);
}

TEST(Patch, EvolvesAlikeOnAnyWorkersAndAcrossASave) {
  const Bytes uninterrupted = pool::with_workers(1, [] {
    CoupledAtmosphere patch = coast_patch();
    run_ticks(patch, 45);
    // 45 ticks are 129.6 s: four steps, with 9.6 s kept for later.
    EXPECT_EQ(patch.state.revision, 4u);
    return saved(patch);
  });
  const Bytes resumed = pool::with_workers(4, [] {
    CoupledAtmosphere patch = coast_patch();
    // The save falls at 72 s, two steps and 12 s in. Were those 12 s lost, the last 20 ticks would
    // make one step instead of two.
    run_ticks(patch, 25);
    patch = kit::value_of(
        CoupledAtmosphere::from_checkpoint(kit::value_of(binary::decode<CoupledAtmosphereCheckpoint>(saved(patch)))));
    run_ticks(patch, 20);
    return saved(patch);
  });
  // Pins the size of the encoding, so a field added to or dropped from the checkpoint shows up
  // here.
  EXPECT_EQ(uninterrupted.size(), 2'470'044u);
  // Compared as a boolean, since EXPECT_EQ would print megabytes on failure.
  EXPECT_TRUE(uninterrupted == resumed);
}

double fastest_wind_m_s(const AtmosphereBuffer& air) {
  double fastest_m_s = 0.0;
  for (std::size_t cell = 0; cell < air.wind_east_m_s.size(); ++cell)
    fastest_m_s = std::max(fastest_m_s, std::hypot(air.wind_east_m_s[cell], air.wind_north_m_s[cell]));
  return fastest_m_s;
}

/// Two minutes of play, in which a thinning layer would be driven ever faster and the peaks and the cold top layers
/// would push the air out of its bounds.
TEST(Patch, StaysTemperateAndCalmUnderTheHighestMountains) {
  CoupledAtmosphere patch = coast_patch(8800.0);
  double fastest_m_s = 0.0;
  for (int step = 0; step < 600; ++step) {
    // Stops at the first refused step and names it, as later ones would say nothing more.
    ASSERT_EQ(kit::outcome_of(patch.step(static_cast<float>(step))), "ok") << step;
    // Taken after each step, because a gust could have died down by the end.
    fastest_m_s = std::max(fastest_m_s, fastest_wind_m_s(patch.state.current));
  }
  EXPECT_LT(std::ranges::max(patch.state.current.potential_temperature_k), 335.0);
  EXPECT_LT(fastest_m_s, 25.0);
}

TEST(Patch, RefusesADamagedCheckpoint) {
  using Checkpoint = CoupledAtmosphereCheckpoint;
  // Each case breaks a sound checkpoint in one or two places and names a part of the message that
  // must come back.
  const struct {
    void (*damage)(Checkpoint&);
    std::string_view message;
  } cases[] = {
      {[](Checkpoint& it) { it.center.latitude_rad = 2.0; }, "center is invalid"},
      {[](Checkpoint& it) { it.scheduler.accumulator_ns = it.scheduler.step_ns; }, "scheduler does not match"},
      {[](Checkpoint& it) { it.surface_cells.pop_back(); }, "grid shape does not match"},
      {[](Checkpoint& it) { it.buffer.turbulence.pop_back(); }, "layer-field length does not match"},
      {[](Checkpoint& it) { it.buffer.cloud_ice.back() = infinity<double>; }, "atmosphere contains a non-finite"},
      {[](Checkpoint& it) { it.buffer.cloud_liquid[9] = 0.1000001; }, "layer cloud liquid violates"},
      {[](Checkpoint& it) { it.buffer.wind_east_m_s[9] = it.buffer.wind_north_m_s[9] = 85.0; }, "layer wind violates"},
      {[](Checkpoint& it) { it.surface_cells[9].soil_water_kg_m2 = std::nan(""); }, "checkpoint contains a non-finite"},
      {[](Checkpoint& it) { it.surface_cells[9].water_depth_m = 9.5; }, "checkpoint violates physical bounds"},
      // The first fault in the order of the cells is the one told, wherever the workers find the others.
      {[](Checkpoint& it) {
         // Index 9 lies in the first column and the last index in the last column, so different
         // workers may find the two faults in either order.
         it.buffer.cloud_liquid[9] = 0.1000001;
         it.buffer.wind_east_m_s.back() = it.buffer.wind_north_m_s.back() = 85.0;
       },
       "layer cloud liquid violates"},
      {[](Checkpoint& it) {
         it.surface_cells[9].water_depth_m = 9.5;
         it.surface_cells.back().soil_water_kg_m2 = std::nan("");
       },
       "checkpoint violates physical bounds"},
  };
  const Checkpoint sound = coast_patch().checkpoint();
  for (const auto& [damage, message] : cases) {
    // A fresh copy for each case keeps the damage from adding up.
    Checkpoint checkpoint = sound;
    damage(checkpoint);
    EXPECT_TRUE(kit::outcome_of(CoupledAtmosphere::from_checkpoint(checkpoint)).contains(message)) << message;
  }

  Checkpoint near_the_limit = sound;
  // The limit applies to the speed, not to each component: 84.8 both ways makes 119.9 m/s, while
  // the 85 above makes 120.2.
  near_the_limit.buffer.wind_east_m_s[9] = near_the_limit.buffer.wind_north_m_s[9] = 84.8;
  EXPECT_EQ(kit::outcome_of(CoupledAtmosphere::from_checkpoint(near_the_limit)), "ok");
}

TEST(Sampling, BlendsTheSurfaceAndClimbsThroughTheLayers) {
  CoupledAtmosphere patch = still_patch(285.0, 0.006);
  for (std::size_t cell = 0; cell < patch.state.current.turbulence.size(); ++cell) {
    // With each layer's number as its turbulence, a sample tells from which height between the
    // layers it was taken.
    patch.state.current.turbulence[cell] = static_cast<double>(cell % layer_count);
  }
  const CoupledAtmosphereSample shore = patch.sample_geodetic(temperate).value();
  // The centre lies right on the coast, and an even share of water counts as water.
  EXPECT_TRUE(shore.over_water);
  EXPECT_NEAR(shore.water_fraction, 0.5, 1e-9);
  EXPECT_NEAR(shore.atmosphere.pressure_pa, 97'272.0, 1e-6);
  // The 285 K are potential temperature: 285 * (97'272 / 100'000)^0.286 is the real one.
  EXPECT_NEAR(shore.atmosphere.temperature_k, 282.7555, 1e-4);
  EXPECT_NEAR(shore.atmosphere.relative_humidity, 0.782, 1e-3);
  EXPECT_NEAR(shore.atmosphere.air_density_kg_m3, 1.194, 1e-3);

  const auto layer_at = [&](double altitude_m) {
    return patch.sample_local_at_altitude({20'000.0, 0.0}, altitude_m).value().atmosphere.turbulence;
  };
  // Below the lowest layer and above the highest the sample keeps to the nearest layer; a pressure
  // ratio of 0.825 falls midway between layers 1 and 2.
  EXPECT_EQ(layer_at(-50.0), 0.0);
  EXPECT_NEAR(layer_at(-scale_height_m * std::log(0.825)), 1.5, 1e-9);
  EXPECT_NEAR(layer_at(40'000.0), 11.0, 1e-9);
  EXPECT_FALSE(patch.sample_geodetic_at_altitude({0.8, 0.3, 0.0}));
  EXPECT_FALSE(sample_near_surface(patch.state, {.cells = {2304}, .weights = {1.0}}));
  // The weights add up to slightly more than 1, and even 2e-9 is too much.
  EXPECT_FALSE(sample_near_surface(patch.state, {.weights = {1.0, 2e-9}}));
}

TEST(Sampling, TellsRainFromSnow) {
  const auto kind = [](double rate_kg_m2_s, double temperature_k) {
    return precipitation_kind(
        {.atmosphere = {.temperature_k = temperature_k}, .precipitation_rate_kg_m2_s = rate_kg_m2_s});
  };
  // 2.7e-7 kg/m² a second is just under 0.001 mm an hour and counts as dry; 2.8e-7 is just over
  // it.
  EXPECT_EQ(kind(2.7e-7, 280.0), PrecipitationKind::None);
  EXPECT_EQ(kind(2.8e-7, 273.65), PrecipitationKind::Snow);
  EXPECT_EQ(kind(2.8e-7, 273.75), PrecipitationKind::Rain);
}

TEST(Scenario, CirclesItsCenterClockwiseAndNeverBreaksThePatch) {
  CoupledAtmosphere patch = still_patch(285.0, 0.006);
  // The centre of the first column, so that the storm's lowest pressure falls exactly on it.
  const glm::dvec2 corner_m(patch.topology.cells[0].local_x_m, patch.topology.cells[0].local_z_m);
  const WeatherScenarioOutcome outcome = kit::value_of(patch.initialize_scenario(WeatherScenario::Hurricane, corner_m));
  const AtmosphereBuffer& air = patch.state.current;
  EXPECT_EQ(outcome.revision_after, 1u);
  EXPECT_EQ(air.surface_pressure_pa[0], 95'000.0);
  // The far end of the same row is out of the storm's reach.
  EXPECT_EQ(air.surface_pressure_pa[47], 101'325.0);
  // East of the centre the wind blows south, which is clockwise seen from above.
  EXPECT_NEAR(air.wind_north_m_s[cell_index(1, 0)], -34.0, 1e-3);

  // Half a metre beyond the edge, so the scenario is refused and the revision stays at 1.
  EXPECT_FALSE(patch.initialize_scenario(WeatherScenario::Clear, {50'000.5, 0.0}));
  while (patch.initialize_scenario(WeatherScenario::Hurricane, corner_m)) continue;
  // Storms were piled up until one was refused: 16 went in, and the refused one has to leave the
  // patch as valid as before.
  EXPECT_EQ(patch.state.revision, 16u);
  EXPECT_EQ(kit::outcome_of(patch.validate_completed_state()), "ok");
}

}  // namespace
}  // namespace engine::atmosphere
