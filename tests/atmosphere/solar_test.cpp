/*
 * Pins down where the sun stands for a place and a time in seconds: its direction and height, the
 * phases of day and year, and the season. The cases go from plain geometry to inputs out of range.
 * The last one holds SolarClock, which takes the time once and then a place for each height, to
 * the results of solar_at_position.
 */
#include "atmosphere/solar.hpp"

#include <bit>

#include <gtest/gtest.h>

namespace engine::atmosphere {
namespace {

TEST(Solar, RisesInTheEastAndEarlierFurtherEast) {
  const SolarGeometry dawn = solar_at_position({}, 0.0f);
  EXPECT_NEAR(dawn.sun_direction_local.x, 1.0f, 1e-6f);
  EXPECT_NEAR(dawn.daylight, 0.432f, 1e-3f);
  EXPECT_NEAR(solar_at_position({0.0, pi<double> / 2.0, 0.0}, 0.0f).solar_elevation, 1.0f, 1e-6f);
  EXPECT_LT(solar_at_position({0.8, 0.0, 0.0}, 150.0f).sun_direction_local.z, -0.5f);
}

TEST(Solar, HasOppositeSeasonsInTheTwoHemispheres) {
  EXPECT_EQ(solar_at_position({0.5, 0.0, 0.0}, 7200.0f).season, Season::Summer);
  EXPECT_EQ(solar_at_position({-0.5, 0.0, 0.0}, 7200.0f).season, Season::Winter);
  EXPECT_FLOAT_EQ(solar_at_position({}, 7200.0f).solar_declination_rad, 0.40910518f);
}

TEST(Solar, KeepsItsPhasesInRangeForAnyInput) {
  // A quarter of a day before dawn: -0.25 wraps round to 0.75.
  EXPECT_EQ(solar_at_position({}, -150.0f).day_phase, 0.75f);
  // Just below zero, adding a whole turn rounds to 1.0f, yet the phase has to come out as 0.
  for (const SolarGeometry& sun :
       {solar_at_position({}, -1e-6f), solar_at_position({2.0, 1.0, 0.0}, infinity<float>)}) {
    EXPECT_EQ(sun.day_phase, 0.0f);
    EXPECT_EQ(sun.year_phase, 0.0f);
    EXPECT_EQ(sun.season, Season::Spring);
  }
}

/// The surface asks a clock for the height alone, at every column of every step.
TEST(Solar, GivesTheSameHeightByTheClockAsInFull) {
  for (const float time_s : {0.0f, 149.9f, 1234.5f, -150.0f, 28'799.0f, 3.7e7f, infinity<float>}) {
    const SolarClock clock(time_s);
    // The sweep passes both poles, at about 1.571, and goes more than a full turn of longitude
    // each way.
    for (double latitude_rad = -1.6; latitude_rad <= 1.6; latitude_rad += 0.0137) {
      for (double longitude_rad = -7.0; longitude_rad <= 7.0; longitude_rad += 0.173) {
        const planet::GeodeticCoord coord{latitude_rad, longitude_rad, 0.0};
        // Comparing bits also tells 0.0 from -0.0.
        ASSERT_EQ(std::bit_cast<std::uint32_t>(clock.solar_elevation(SolarPlace::of(coord))),
                  std::bit_cast<std::uint32_t>(solar_at_position(coord, time_s).solar_elevation))
            << time_s << " " << latitude_rad << " " << longitude_rad;
      }
    }
  }
}

}  // namespace
}  // namespace engine::atmosphere
