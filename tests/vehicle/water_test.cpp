/*
 * Covers what water does to a vehicle and how waves come about. The Boat fixture keeps one vehicle
 * afloat across several runs, so each check starts from where the last one left it: under way,
 * turning, breached or flooded. The wave cases need no vehicle: they compare single samples with
 * textbook wave formulas, the fetch survey with a slow search along the wind, and the bound on
 * wave height with the waves themselves.
 */
#include <gtest/gtest.h>

#include "kit/results.hpp"
#include "planet/sampling.hpp"
#include "support/binary.hpp"
#include "support/split_mix.hpp"
#include "vehicle_fixtures/proving_ground.hpp"

namespace engine::vehicle {
namespace {

using namespace fixtures;

struct Boat : testing::Test {
  Boat() { sea.fluids.water_level_m = 0.0f; }

  // The volume of water that weighs as much as the boat. A hull floating at rest has just this
  // much under water, and water that floods in counts towards the mass.
  float displacement_m3() const { return boat.mass_properties().mass_kg / water_density_kg_m3; }

  /// Over ten seconds, since a hull bobs for a long time.
  float mean_submerged_m3() {
    // Runs the boat on for 500 ticks of 0.02 s, so a caller finds it in a later state afterwards.
    float sum_m3 = 0.0f;
    for (int tick = 0; tick < 500; ++tick) {
      sea.run(boat, 1);
      sum_m3 += boat.buoyancy_summary.submerged_volume_m3;
    }
    return sum_m3 / 500.0f;
  }

  ProvingGround sea;
  Simulation boat = spawn(designs::load("boat"), {0, -0.75f, 0});
  // Refers into boat.bodies, so it must be declared after boat and holds only while that vector is
  // not reallocated.
  const RigidBodyState& hull = boat.bodies[0];
};

TEST_F(Boat, FloatsOnItsWeightOfWaterMakesWayAndSteers) {
  ASSERT_TRUE(boat.graph.diagnostics.empty());
  EXPECT_NEAR(mean_submerged_m3() / displacement_m3(), 1.0f, 0.01f);

  // Throttle alone is held for five seconds, so that there is way on before the rudder is tried.
  boat.controls = {.throttle = 1.0f, .starter = true};
  sea.run(boat, 250);
  EXPECT_GT(hull.linear_velocity.z, 1.0f);
  boat.controls.steering = 1.0f;
  sea.run(boat, 100);
  EXPECT_GT(std::abs(hull.angular_velocity.y), 0.1f);
}

TEST_F(Boat, FloodsOnceBreached) {
  ASSERT_TRUE(boat.load_contract_cargo("sand", matter::Substance::Sand, 4600.0f));
  const Cell keel(0, 2, 0);
  // Returns how many compartments were opened. Damage on a cell adds up: one hit of 1500 is not
  // enough, the second one below breaches the hull, and a third finds it already open. An infinite
  // hit opens nothing.
  EXPECT_EQ(boat.apply_impact_damage(keel, 1500.0f), 0u);
  EXPECT_EQ(boat.apply_impact_damage(keel, infinity<float>), 0u);
  EXPECT_EQ(boat.apply_impact_damage({0, 5, 4}, 1e6f), 0u) << "the seat seals nothing";
  sea.run(boat, 200);
  const float dry_m3 = displacement_m3();
  EXPECT_EQ(boat.flooded_water_volume_m3(), 0.0f);

  EXPECT_EQ(boat.apply_impact_damage(keel, 1500.0f), 1u);
  EXPECT_EQ(boat.apply_impact_damage(keel, 1500.0f), 0u);
  // 220 seconds, long enough for the last air to leave.
  sea.run(boat, 11000);
  EXPECT_EQ(boat.remaining_enclosed_air_volume_m3(), 0.0f);
  // The water that came in weighs as much as 5 m³ of water, so the boat must displace that much
  // more.
  EXPECT_NEAR(displacement_m3(), dry_m3 + 5.0f, 1e-3f);
  EXPECT_NEAR(mean_submerged_m3() / displacement_m3(), 1.0f, 0.01f);

  const Bytes saved = kit::value_of(binary::encode(boat.damage));
  // Pins the binary layout at 24 + 20 + 40 = 84 bytes, so a changed field shows up here.
  EXPECT_EQ(saved.size(), (8 + 16) + (8 + 12) + (8 + 32u));
  EXPECT_EQ(kit::value_of(binary::decode<VehicleDamageState>(saved)), boat.damage);
}

TEST(WaterDrag, NeverThrowsALightBodyBack) {
  ProvingGround sea;
  sea.fluids.water_level_m = 100.0f;
  Simulation plank = spawn(solid_box({}, {0, 0, 3}));
  RigidBodyState& body = plank.bodies[0];
  const auto drag = [&] {
    // Must come before the tick, whose gravity is taken from the buoyancy this call works out.
    std::vector<AppliedForce> forces = environment_forces(plank, sea.ground, sea.fluids);
    // Gravity is set to cancel the lift exactly, so that drag alone changes the motion.
    plank.tick_physics({0.0f, -plank.buoyancy_summary.buoyancy_force_n * body.inverse_mass, 0.0f}, tick_s, forces);
  };
  body.linear_velocity = {10, 0, 2};
  drag();
  // Broadside, the drag over one tick would be more than enough to reverse the plank, so it may
  // only stop it. Lengthwise some speed is left.
  EXPECT_NEAR(body.linear_velocity.x, 0.0f, 1e-3f);
  EXPECT_GT(body.linear_velocity.z, 0.0f);

  body.linear_velocity = {};
  body.angular_velocity = {0, 30, 0};
  drag();
  // The same for spin: more than half is lost in one tick, but it must not turn back.
  EXPECT_GT(body.angular_velocity.y, -1e-3f);
  EXPECT_LT(body.angular_velocity.y, 15.0f);
}

TEST(Waves, GrowWithWindFetchAndDepth) {
  FetchSurvey survey;
  const planet::GeodeticCoord open_sea = place_at_elevation(-9000.0f, -3000.0f);
  const auto sample_at = [&](const planet::GeodeticCoord& place, float time_s) {
    // (0.6, 0.8) is a unit vector giving the wind's direction, and 15 its speed.
    return wave_sample_from_wind_at(7, place, time_s, {0.6f, 0.8f, 15.0f, 12.0f}, survey).value();
  };
  const WaveSample sea = sample_at(open_sea, 0.0f);
  // No shore was met, so the fetch is the longest distance searched.
  EXPECT_EQ(sea.fetch_m, 20'000.0f);
  EXPECT_NEAR(sea.significant_height_m, 1.215f, 1e-3f);
  EXPECT_NEAR(sea.period_s, 3.535f, 1e-3f);
  // In deep water k = ω² / g: a period of 3.535 s gives ω = 1.777 and, with g = 24, k = 0.132.
  EXPECT_NEAR(sea.wavenumber, squared(sea.angular_frequency) / 24.0f, 1e-6f);
  EXPECT_NE(sample_at(open_sea, 1.0f).surface_height_m, sea.surface_height_m);
  // In shallow water k = ω / sqrt(g * depth), here 0.102 for a depth of 1 m.
  EXPECT_NEAR(dispersion_wavenumber(0.5f, 1.0f), 0.5f / std::sqrt(24.0f), 1e-3f);

  EXPECT_EQ(sample_at(place_at_elevation(100.0f, 300.0f), 3.0f).surface_height_m, 0.0f);
  // A wind without a direction has no upwind side, so there is no sample.
  EXPECT_FALSE(wave_sample_from_wind_at(7, open_sea, 0.0f, {0.0f, 0.0f, 15.0f, 12.0f}, survey));
}

float fetch_step_by_step(const planet::GeodeticCoord& point, const glm::vec2& wind) {
  const planet::PlanetLocalFrame frame = kit::value_of(planet::PlanetLocalFrame::from_geodetic(point));
  const glm::dvec3 upwind = -glm::normalize(double{wind.x} * frame.east + double{wind.y} * frame.north);
  const planet::SurfaceClass water = planet::planet_surface_class(frame.up);
  for (float distance_m = 100.0f; distance_m < 20'000.0f; distance_m += 100.0f) {
    // Up is a unit vector, so a step of tan(angle) along the tangent gives a direction exactly
    // that angle away: the distance is measured along the surface.
    const planet::PlanetFieldSample there =
        planet::planet_sample_without_slope(frame.up + std::tan(distance_m / planet::planet_radius_m) * upwind);
    // Another lake or sea ends the fetch just as land does.
    if (there.surface_kind != water.kind || there.waterbody_id != water.waterbody_id) return distance_m;
  }
  return 20'000.0f;
}

TEST(Waves, SurveyTheSameFetchAsAPlainSearch) {
  SplitMix64 random;
  // The top 53 bits times 2^-52 lie in [0, 2), so the result lies in [-reach, reach).
  const auto spread = [&](double reach) { return (static_cast<double>(random.next() >> 11) * 0x1p-52 - 1.0) * reach; };
  // Kept for all points, so whatever it remembers from one must not spoil the answer for the next.
  FetchSurvey survey;
  // Goes on until 60 sea shores and 10 lake shores have been met. Lakes are rarer, so they have a
  // count of their own.
  for (int shores_on_lakes = 0, shores = 0; shores < 60 || shores_on_lakes < 10;) {
    const planet::GeodeticCoord anchorage{spread(1.57), spread(3.14), 0.0};
    const double bearing_rad = spread(3.14);
    const planet::SurfaceKind kind = planet::planet_surface_kind(anchorage.direction());
    const bool is_lake = kind != planet::SurfaceKind::Ocean;
    if (kind == planet::SurfaceKind::Land ||
        (!is_lake && (shores >= 60 || planet::planet_surface_clearance_m(anchorage.direction()) > 5000.0)))
      continue;
    for (int neighbour = 0; neighbour < 6; ++neighbour) {
      const planet::GeodeticCoord point{anchorage.latitude_rad + spread(2e-6), anchorage.longitude_rad + spread(2e-6),
                                        0.0};
      const glm::vec2 wind(std::sin(bearing_rad + spread(1e-3)), std::cos(bearing_rad));
      const planet::SurfaceClass water = planet::planet_surface_class(point.direction());
      // The small shift may have crossed a shore.
      if (water.kind != kind) continue;
      const float fetch_m = survey.upwind_fetch_m(point, water, wind);
      // Exact, since both give whole multiples of 100 m.
      ASSERT_EQ(fetch_m, fetch_step_by_step(point, wind));
      // Neighbours are checked but not counted, so one anchorage counts once at most.
      if (neighbour == 0 && fetch_m < 20'000.0f) ++(is_lake ? shores_on_lakes : shores);
    }
  }
}

TEST(PlanetFluids, BoundTheirWavesAndBlowWithTheWeather) {
  const auto gale = [](const planet::GeodeticCoord&) {
    return std::optional(
        atmosphere::CoupledAtmosphereSample{.atmosphere = {.temperature_k = 293.15, .wind_north_m_s = -20.0}});
  };
  const Aabb box{glm::vec3(-3.0f), glm::vec3(3.0f)};
  // Deep sea, a shoreline and dry land.
  for (const auto& [min_m, max_m] :
       {std::pair(-9000.0f, -3000.0f), std::pair(-0.5f, 0.5f), std::pair(100.0f, 300.0f)}) {
    const planet::PlanetLocalFrame frame =
        kit::value_of(planet::PlanetLocalFrame::from_geodetic(place_at_elevation(min_m, max_m)));
    for (float time_s = 0.0f; time_s < 20.0f; time_s += 0.3f) {
      PlanetFluids fluids(frame, gale, 7, time_s);
      EXPECT_LE(fluids.wave_at(box.max)->surface_height_m, fluids.highest_water_m(box));
      EXPECT_LT(fluids.highest_water_m(box), 6.0f);
    }
    PlanetFluids fluids(frame, gale, 7, 0.0f);
    // A wind towards the north comes out along z in the local frame.
    EXPECT_LT(glm::distance(fluids.air_at({})->wind_m_s, {0.0f, 0.0f, -20.0f}), 1e-4f);
    EXPECT_FALSE(fluids.wave_at({0.0f, std::nanf(""), 0.0f}));
  }
}

}  // namespace
}  // namespace engine::vehicle
