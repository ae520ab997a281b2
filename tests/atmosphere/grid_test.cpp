/*
 * Checks how the square patch lies on the planet: the projection to local metres and back, the
 * edge, the weights for sampling between columns, and the list of neighbours. Columns are numbered
 * eastward along a row, then row by row northward, and the expected indices follow from that. One
 * constant grid of 48 by 48 columns over 100 km serves most tests.
 */
#include <gmock/gmock.h>

#include "atmosphere/metrics.hpp"
#include "kit/results.hpp"
#include "patches.hpp"

namespace engine::atmosphere {
namespace {

using testing::ElementsAre;

const RegionalAtmosphereTopology grid(patch_side, patch_size_m, temperate);

TEST(Topology, ProjectsEveryColumnBackToItsPlace) {
  for (const AtmosphereCellGeometry& cell : grid.cells) {
    const glm::dvec2 local_m = grid.local_xz_at(cell.geodetic).value();
    ASSERT_LT(glm::distance(local_m, glm::dvec2(cell.local_x_m, cell.local_z_m)), 1e-3);
  }
  EXPECT_GT(grid.cells[1].geodetic.longitude_rad, grid.cells[0].geodetic.longitude_rad);
  EXPECT_GT(grid.cells[patch_side].latitude_rad, grid.cells[0].latitude_rad);
}

TEST(Topology, FindsItsOwnCenterAndNeverTheAntipode) {
  for (double latitude = -1.5; latitude < 1.5; latitude += 0.013) {
    const RegionalAtmosphereTopology small(2, patch_size_m, {latitude, 2.0 * latitude, 0.0});
    // The height of 10 km must not shift the point sideways.
    ASSERT_EQ(small.local_xz_at({latitude, 2.0 * latitude, 10'000.0}), glm::dvec2(0.0)) << latitude;
    ASSERT_EQ(small.local_xz_at({-latitude, 2.0 * latitude + pi<double>, 0.0}), std::nullopt) << latitude;
  }
  // At the planet's centre no direction is left to project.
  EXPECT_EQ(grid.local_xz_at({0.7, 0.3, -planet::planet_radius_m}), std::nullopt);
  EXPECT_THROW(RegionalAtmosphereTopology(1, patch_size_m, temperate), BrokenInvariant);
}

TEST(Topology, ClampsAPointOutsideToItsEdge) {
  const planet::GeodeticCoord north{0.7 + 55'000.0 / planet::planet_radius_m, 0.3, 0.0};
  EXPECT_EQ(grid.local_xz_at(north), std::nullopt);
  // `project` has no edge, unlike `local_xz_at`, so it can feed the clamp.
  const glm::dvec2 outside_m = grid.project(north.direction()).value();
  EXPECT_NEAR(outside_m.y, 55'000.0, 1e-3);
  EXPECT_EQ(grid.clamp_to_patch(outside_m).y, 50'000.0);
}

TEST(Topology, WeighsTheFourColumnsAroundAPoint) {
  // The middle lies between columns 23 and 24 of rows 23 and 24, the first being 23 * 48 + 23 =
  // 1127. A quarter of a column further east, the eastern pair weighs 0.75, split over two rows.
  const AtmosphereSampleStencil middle = grid.sample_stencil({grid.cell_size_m / 4.0, 0.0}).value();
  EXPECT_THAT(middle.cells, ElementsAre(1127, 1128, 1175, 1176));
  EXPECT_THAT(middle.weights, testing::Pointwise(testing::DoubleNear(1e-12), {0.125, 0.375, 0.125, 0.375}));
  // Corners lie beyond the outermost column centres, so the corner column gets the whole weight.
  EXPECT_THAT(grid.sample_stencil(glm::dvec2(-50'000.0))->weights, ElementsAre(1, 0, 0, 0));
  EXPECT_THAT(grid.sample_stencil(glm::dvec2(50'000.0))->cells, testing::Each(2303));
  EXPECT_FALSE(grid.sample_stencil({50'000.001, 0.0}));
  EXPECT_FALSE(grid.sample_stencil({0.0, std::nan("")}));
}

TEST(Metrics, JoinEachPairOfNeighboursOnceAndInOrder) {
  AtmosphereGridMetrics metrics = AtmosphereGridMetrics::from_topology(grid);
  EXPECT_EQ(kit::outcome_of(metrics.validate()), "ok");
  // 48 rows of 47 pairs, once for each of the two directions.
  ASSERT_EQ(metrics.edges.size(), 4512u);
  EXPECT_EQ(metrics.edges[1].cell_b, 48u);
  EXPECT_EQ(metrics.edges[1].normal_ab, glm::dvec2(0.0, 1.0));

  metrics.edges[1] = metrics.edges[0];
  EXPECT_EQ(kit::outcome_of(metrics.validate()), "atmosphere edges must be strictly sorted and unique");
  // One past the last column, 2303.
  metrics.edges[0].cell_b = 2304;
  EXPECT_EQ(kit::outcome_of(metrics.validate()), "atmosphere edges must use canonical in-range cell ordering");
}

}  // namespace
}  // namespace engine::atmosphere
