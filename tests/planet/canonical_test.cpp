/*
 * Pins the planet's data by size and digest, then samples it in directions spread over the sphere.
 * Narrow queries must agree exactly with the full sample, which in turn must match the archive
 * layers plus fine relief. The last test measures terrain height from a flat local frame on the
 * curved planet.
 */
#include "planet/canonical.hpp"

#include <map>

#include <gtest/gtest.h>

#include "kit/results.hpp"
#include "planet/sampling.hpp"

namespace engine::planet {
namespace {

/// Spread evenly over the sphere.
std::vector<glm::dvec3> spiral(int count) {
  std::vector<glm::dvec3> directions;
  for (int index = 0; index < count; ++index) {
    // Equal steps in the sine of the latitude give bands of equal area; for a count of 2 the sines
    // are 0.5 and -0.5. Turning by the golden angle each time keeps the points from lining up.
    directions.push_back(GeodeticCoord{std::asin(1.0 - (2.0 * index + 1.0) / count), 2.399963 * index}.direction());
  }
  return directions;
}

// Every save carries the fingerprint. If this fails, the planet has changed and none of them loads any more.
TEST(CanonicalPlanet, IsTheOneThatSavesKnow) {
  EXPECT_EQ(canonical_archive_bytes().size(), 155'190'681u);
  EXPECT_EQ(to_hex(canonical_planet_identity().archive_digest),
            "b4ffc5a1915baa19c219da89555e579aee4eb23584d67d755b1276e3d42b58be");
  EXPECT_EQ(to_hex(canonical_planet_identity().fingerprint),
            "8ea674aa7109e4aefa922f6bde9f7293e6c0f4fb2d654d77b5e3f24eee9bfbc0");
}

TEST(CanonicalPlanet, HasLandSeaLakesAndEveryBiome) {
  std::map<SurfaceKind, int> kinds;
  std::map<int, int> biomes;
  for (const glm::dvec3& direction : spiral(20'000)) {
    const PlanetFieldSample sample = planet_sample_without_slope(direction);
    ++kinds[sample.surface_kind];
    ++biomes[sample.biome_code];
    if (sample.surface_kind == SurfaceKind::Land) {
      ASSERT_GT(sample.surface_elevation_m, 0.0f);
    }
  }
  // Land must cover 30% of the directions, give or take 5%. The map sizes count the distinct kinds
  // and biomes met.
  EXPECT_NEAR(kinds[SurfaceKind::Land], 6'000, 1'000);
  EXPECT_EQ(kinds.size(), 4u);
  EXPECT_EQ(biomes.size(), planetgen::biome_count);
}

TEST(CanonicalPlanet, AnswersNarrowQuestionsAsItDoesTheWholeOne) {
  const PlanetRuntime& planet = PlanetRuntime::canonical();
  for (const glm::dvec3& direction : spiral(2'000)) {
    const PlanetFieldSample sample = planet_sample_direction(direction);
    // Scaling by a power of two is exact, so the normalized direction and the sample stay
    // identical. The much shorter vector below is refused.
    ASSERT_EQ(planet_sample_direction(direction * 0x1p-20), sample);
    ASSERT_EQ(planet_surface_kind(direction), sample.surface_kind);
    ASSERT_EQ(planet_elevation_direction_m(direction), sample.surface_elevation_m);

    const glm::dvec3 unit = glm::normalize(direction);
    const planetgen::LayerValues layers = planet.archive.sample_direction(unit).layers;
    ASSERT_EQ(layers.by_index[0] + planet.surface.sample_fine_relief_m(unit), sample.surface_elevation_m);
    ASSERT_EQ(layers.by_index[7], sample.temperature_c);
  }
  EXPECT_THROW(planet_sample_direction({1e-8, 0.0, 0.0}), BrokenInvariant);
}

TEST(CanonicalPlanet, CurvesAwayUnderALocalFrame) {
  const PlanetLocalFrame frame = kit::value_of(PlanetLocalFrame::from_geodetic({0.4, 1.0, 50.0}));
  EXPECT_NEAR(planetary_height_at(frame, 0.0f, 0.0f), planet_elevation_direction_m(frame.up) - 50.0, 0.01);

  const float elevation_m = planet_elevation_direction_m(frame.local_f32_to_fixed({6'000.0f, 0.0f, 8'000.0f}).vector());
  // The frame is a flat plane touching the sphere, so the ground falls away by about d² / 2R, some
  // 7.8 m at 10 km.
  const double drop_m = squared(10'000.0) / (2 * planet_radius_m);
  EXPECT_NEAR(planetary_height_at(frame, 6'000.0f, 8'000.0f), elevation_m - 50.0 - drop_m, 0.02);
  EXPECT_TRUE(std::isnan(planetary_height_at(frame, NAN, 0.0f)));
}

}  // namespace
}  // namespace engine::planet
