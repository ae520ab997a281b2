/*
 * Checks how countries come about: the order in which capitals are picked, names and adjectives,
 * the borders drawn from a field of owned tiles, and the ranges of the road standards. Each test
 * calls one generator directly with small, fixed inputs, and the last one sweeps a thousand keys.
 */
#include <numeric>

#include <gtest/gtest.h>

#include "worldgen/country/borders.hpp"
#include "worldgen/country/capitals.hpp"
#include "worldgen/country/names.hpp"

namespace engine::worldgen {
namespace {

TEST(Capitals, KeepTheirDistanceAsLongAsTheyCan) {
  const std::vector<PlanetSettlementRecord> settlements{
      {.id = {1}, .position = {0.0, 0.0}, .population = 900},
      {.id = {2}, .position = {0.0, 0.0}, .population = 800},  // on the same spot
      {.id = {3}, .position = {0.0, 0.01}, .population = 700},
      {.id = {5}, .position = {1.0, 0.0}, .population = 10},
      {.id = {4}, .position = {0.5, 0.0}, .population = 10},
  };
  std::vector<std::uint64_t> order;
  for (const Capital& capital : select_capitals(1, settlements)) order.push_back(capital.settlement->id.value);
  // Settlement 1 has the most people. 4 and 5 are far from it and come next despite their small
  // size, the lower id first although 5 is listed earlier. Then the distance gives way: 3 is 0.01
  // rad from 1, and 2, on the same spot, comes last.
  EXPECT_EQ(order, (std::vector<std::uint64_t>{1, 4, 5, 3, 2}));
  EXPECT_THROW(select_capitals(1, {}), BrokenInvariant);
}

TEST(Countries, AreNamedInTheirCulturesStyle) {
  // The adjective depends on the ending: -ia takes an n, -land is replaced by -ian, and the third
  // name has -ian added.
  const std::tuple<std::uint64_t, std::string, std::string> cases[] = {
      {0, "Balnalia", "Balnalian"}, {4, "Nurrateland", "Nurrateian"}, {5, "Neymoea", "Neymoeaian"}};
  for (const auto& [culture_hash, name, adjective] : cases) {
    EXPECT_EQ(country_name(culture_hash), name);
    EXPECT_EQ(country_adjective(name), adjective);
  }
}

TEST(Countries, BorderEachOtherButNotTheSea) {
  PlanetCountryField field;
  const auto claim = [&](std::uint32_t x, std::uint32_t y, std::uint64_t country) {
    field.owners[field.index_of({planet::CubeFace::PosX, field.level, x, y})] = CountryId{country};
  };
  // Countries 9 and 4 touch along two tile sides, between x = 31 and x = 32. Country 6 at x = 34
  // has an unclaimed tile between it and 4, so it gets no border.
  claim(31, 31, 9), claim(31, 32, 9), claim(32, 31, 4), claim(32, 32, 4), claim(34, 31, 6);

  const std::vector<PlanetCountryBoundary> boundaries = extract_boundaries(field);
  ASSERT_EQ(boundaries.size(), 1u);
  // The pair is in rising order of id, although 9 was claimed first.
  EXPECT_EQ(boundaries[0].countries, (CountryPair{{{4}, {9}}}));
  ASSERT_EQ(boundaries[0].polylines.size(), 2u);
  for (const auto& edge : boundaries[0].polylines) {
    EXPECT_NEAR(edge[0].longitude_rad, 0.0, 1e-12);
    EXPECT_NEAR(std::abs(edge[1].latitude_rad - edge[0].latitude_rad), pi<double> / 64, 1e-12);
  }
}

TEST(RoadDoctrine, StaysWithinItsRanges) {
  int without_flag = 0;
  for (std::uint64_t key = 0; key < 1'000; ++key) {
    const RoadDoctrine doctrine = RoadDoctrine::generate(key, 5 * key);
    const RoadClassStandard& highway = doctrine.standard(3);
    ASSERT_NEAR(highway.design_speed_m_s, 29.45f, 7.14f);
    // Speed times grade is constant at 31 * 0.065 = 2.015, so faster highways are flatter: 22.31
    // m/s, the slowest allowed above, goes with a grade of about 0.090, and 31 m/s with 0.065.
    ASSERT_NEAR(highway.design_speed_m_s * highway.max_grade, 31.0f * 0.065f, 1e-5f);
    ASSERT_NEAR(std::accumulate(doctrine.layout_weights.begin(), doctrine.layout_weights.end(), 0.0f), 1.0f, 1e-6f);
    without_flag += !doctrine.traffic_flag;
  }
  // About 19 in 100 doctrines lack the flag; the margin of 40 leaves room for chance among the
  // keys.
  EXPECT_NEAR(without_flag, 190, 40);
}

}  // namespace
}  // namespace engine::worldgen
