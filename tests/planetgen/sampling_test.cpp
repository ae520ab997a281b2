/*
 * Checks how a planet archive is read, from the coarse grid through the noise to the surface that
 * combines them. The grid and surface tests each build their own SmallPlanet, write layer values
 * into it and read them back through the archive or a PlanetSurface, so writes must show through
 * lists that were wrapped earlier. The noise tests need no planet and compare doubles exactly, so
 * even a reordered sum can fail them.
 */
#include <gtest/gtest.h>

#include "planetgen/surface.hpp"
#include "small_planet.hpp"

namespace planetgen {
namespace {

constexpr double quarter_turn = pi<double> / 2;

TEST(MacroGrid, WrapsColumnsAndClampsRows) {
  SmallPlanet planet;
  for (std::size_t cell = 0; cell < SmallPlanet::cell_count; ++cell) {
    planet.at(cell, 0) = 100.0f * static_cast<float>(cell);
    planet.at(cell, 11) = static_cast<float>(cell);
  }
  // At 100 m per cell index the heights show the blend. At latitude and longitude 0, cells 0, 3, 4
  // and 7 weigh the same: (0 + 300 + 400 + 700) / 4 = 350. At -22.5 degrees the place is a quarter
  // of the way from cell 7 to cell 4: 0.75 * 700 + 0.25 * 400 = 625. At the pole the result is
  // that of longitude 0, not the 77 m that longitude 2.0 would give.
  const struct {
    LatLon place;
    float elevation_m;
    int nearest_cell;
  } cases[] = {
      {{quarter_turn / 2, 1.5 * quarter_turn}, 100.0f, 1},  // a cell's centre
      {{0.0, 0.0}, 350.0f, 4},                              // across the seam and the equator
      {{0.0, -2 * tau<double>}, 350.0f, 4},
      {{-1.5, -0.25 * quarter_turn}, 625.0f, 7},  // beyond the last row
      {{quarter_turn, 2.0}, 150.0f, 0},           // the pole has no longitude
  };
  for (const auto& [place, elevation_m, nearest_cell] : cases) {
    const PlanetArchiveSample sample = planet.archive.sample_lat_lon(place.latitude_rad, place.longitude_rad);
    EXPECT_FLOAT_EQ(sample.layers[LayerQuantity::Elevation], elevation_m);
    EXPECT_EQ(sample.biome_code, nearest_cell);
  }
  EXPECT_THROW(planet.archive.sample_lat_lon(NAN, 0.0), BrokenInvariant);
}

TEST(MacroGrid, DerivesLakesAndSeasons) {
  SmallPlanet planet;
  planet.at(5, 39) = 7.0f;
  planet.fill(51, 0.5f);
  planet.temperatures[5 * month_count + 2] = -1'234;
  planet.fractions[5 * month_count] = 65'535;
  // Not of unit length. Longitude comes from x and z, here 135 degrees, and the negative y picks
  // the second row, which gives cell 4 + 1.
  const glm::dvec3 in_cell_five(-3.0, -4.0, 3.0);

  const PlanetArchiveSample sample = planet.archive.sample_direction(in_cell_five);
  EXPECT_EQ(sample.waterbody_id, 7u);
  EXPECT_EQ(sample.waterbody_kind, WaterbodyKind::Salt);
  EXPECT_FLOAT_EQ(sample.layer51_cold, 1.0f / 3.0f);
  // Exact although the point lies a little off the row's centre, so months come from the nearest
  // cell, unblended.
  EXPECT_FLOAT_EQ(sample.monthly_temperature[2], -12.34f);
  EXPECT_EQ(sample.monthly_fraction[0], 1.0f);

  planet.fill(6, 0.6f);
  EXPECT_EQ(planet.archive.sample_direction(in_cell_five).waterbody_kind, WaterbodyKind::Fresh);
  EXPECT_EQ(planet.archive.sample_direction(-in_cell_five).waterbody_kind, WaterbodyKind::None);
}

TEST(Noise, GivesItsKnownValues) {
  EXPECT_EQ(fbm(0, {}, 1.0, 1, 0.5), -1.0);
  EXPECT_EQ(fbm(1, {0.6, 0.8, 0.0}, 10.0, 3, 0.5), -0.005134458366297635);
  EXPECT_EQ(fbm(12345, {-0.1, 0.2, -0.97}, 13'272.9, 4, 0.8), -0.08102803577145634);
  EXPECT_TRUE(std::isnan(fbm(1, {}, 1.0, 0, 0.5)));
}

TEST(Noise, IsTheSameInABundle) {
  const std::array<NoiseSpec, 5> noises{{{1, 8.0, 4, 0.8}, {2, 530.9, 1}, {3, 2654.6, 4}, {4, 1e4, 4}, {5, 3e4, 4}}};
  const NoiseBundle bundle(noises);
  for (double angle = 0.0; angle < 20.0; angle += 0.1) {
    const glm::dvec3 point(-0.5, 0.8 * std::sin(angle), 0.8 * std::cos(angle));
    for (std::size_t index = 0; index < noises.size(); ++index) {
      const auto& [seed, frequency, octaves, gain] = noises[index];
      ASSERT_EQ(bundle.at(point)[index], fbm(seed, point, frequency, octaves, gain));
    }
  }
}

TEST(Surface, FadesItsReliefAtTheShoreAndUnderWater) {
  SmallPlanet planet;
  const PlanetSurface surface(planet.archive);
  // One direction throughout keeps the noise the same, so the ratios to full_m show the fade
  // alone.
  const glm::dvec3 direction(0.3, -0.2, 0.9);
  EXPECT_EQ(surface.sample_fine_relief_m(direction), 0.0f);
  EXPECT_EQ(surface.sample_surface_slope(direction), 0.0f);

  planet.fill(0, 1'024.0f);
  const float full_m = surface.sample_fine_relief_m(direction);
  EXPECT_GT(std::abs(full_m), 1.0f);
  EXPECT_FLOAT_EQ(surface.sample_surface_elevation_m(direction), 1'024.0f + full_m);
  planet.fill(0, 200.0f);
  EXPECT_FLOAT_EQ(surface.sample_fine_relief_m(direction), 0.5f * full_m);
  planet.fill(0, -1'024.0f);
  EXPECT_FLOAT_EQ(surface.sample_fine_relief_m(direction), 0.28f * full_m);
  EXPECT_THROW(surface.sample_surface_slope({}), BrokenInvariant);
}

TEST(Surface, MeasuresTheSlopeOfAnIncline) {
  SmallPlanet planet;
  for (FineReliefBand& band : planet.archive.fine_relief.bands) band.amplitude_m = 0.0f;
  planet.archive.radius_m = 200'000.0;
  for (std::size_t cell = 0; cell < 4; ++cell) planet.at(cell, 0) = 6'000.0f;
  // The centres of the two rows lie a quarter turn apart, so 6 km are lost over 200 km *
  // quarter_turn: a slope of 0.03 / quarter_turn, about 0.019.
  EXPECT_NEAR(PlanetSurface(planet.archive).sample_surface_slope({1.0, 0.1, 2.0}), 0.03 / quarter_turn, 2e-5);
}

}  // namespace
}  // namespace planetgen
