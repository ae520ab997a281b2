/*
 * Checks the steps that lead to a settlement: the society grid gives a cell for a place, the cell
 * and the ground give a site its score, and a chosen site becomes a settlement with a kind and
 * facilities. The last two tests feed in samples made by hand, so they need no generated planet.
 */
#include <gtest/gtest.h>

#include "worldgen/settlement/founding.hpp"

namespace engine::worldgen {
namespace {

TEST(Society, FindsEachCellAtItsCentreAndLeavesTheSeaEmpty) {
  const PlanetSocietyRegistry society = PlanetSocietyRegistry::generate(3);
  int empty_cells = 0;
  for (const SocietyCell& cell : society.cells) {
    ASSERT_EQ(&society.sample(cell.position), &cell);
    // A cell counts as empty if nothing but its position and area differs from the defaults.
    empty_cells += cell == SocietyCell{cell.position, cell.area_m2};
  }
  EXPECT_NEAR(empty_cells / 32'768.0, 0.7, 0.02);
  // The pole must fall into the last of 128 rows of 256 cells, whose first index is 32,512.
  EXPECT_GE(&society.sample({pi<double> / 2}) - society.cells.data(), 127 * 256);
  EXPECT_TRUE(choose_sites(3, 0, society).empty());
}

TEST(Siting, RanksTheBedOfAHighLakeBelowTheWorstLand) {
  const planet::PlanetFieldSample lake{.surface_kind = planet::SurfaceKind::FreshLake, .surface_elevation_m = 2'000.0f};
  const planet::PlanetFieldSample cliff{.surface_elevation_m = 0.6f, .slope = 2.0f};
  const SocietyCell barren{.area_m2 = PlanetSocietyRegistry::cell_area_m2};
  EXPECT_LT(site_score(lake, barren), site_score(cliff, barren));
}

TEST(Founding, GivesKindsAndFacilitiesByPopulationAndGround) {
  using enum FacilityKind;
  using enum SettlementKind;
  // Neighbouring rows stand on both sides of a limit: with the same access to the coast, 1,999
  // people make a village and 2,000 a port.
  const struct {
    double population;
    SocietyCell cell;
    SettlementKind kind;
    std::vector<FacilityKind> facilities;
  } cases[] = {
      {799, {}, Village, {}},
      {1'999, {.coastal_access = 0.2f}, Village, {Workshop}},
      {2'000, {.coastal_access = 0.2f}, Port, {Workshop, FuelTerminal, Harbor}},
      {2'500, {.tertiary_habitability = 0.64f}, SmallTown, {Workshop, Depot, Sawmill}},
      {12'000, {.ruggedness = 0.72f}, Highland, {Workshop, Depot, Clinic, Mine}},
      {15'000, {}, Town, {Workshop, Depot, Clinic}},
      {90'000, {.ruggedness = 0.7f}, City, {Workshop, Depot, Clinic, FuelTerminal}},
      {350'000, {.land_quality = 0.5f}, Metropolis, {Workshop, Depot, Clinic, FuelTerminal, Airfield}},
  };
  for (const auto& [population, cell, kind, facilities] : cases) {
    SiteCandidate site{.sample = {.water_proximity = 0.5f}, .position = {pi<double> / 2, 1.0}, .cell = cell};
    // The settlement gets 0.08 of the urban population, so dividing first brings back the wanted
    // figure: 799 becomes 9,987.5 and then 799 again.
    site.cell.urban_population = population / 0.08;
    const FoundedSettlement founded = found_settlement(7, site);
    EXPECT_EQ(founded.record.population, population);
    EXPECT_EQ(founded.record.kind, kind) << population;
    EXPECT_TRUE(std::ranges::equal(founded.facilities, facilities, {}, &PlanetFacilityRecord::kind)) << population;
  }
}

}  // namespace
}  // namespace engine::worldgen
