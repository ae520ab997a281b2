/*
 * Checks how content metadata is brought into normal form, how two contents mix by their amounts,
 * and how a substance is found by its package name.
 */
#include "matter/content.hpp"

#include <gmock/gmock.h>

#include "support/numbers.hpp"

namespace {

using namespace engine::matter;
using enum Substance;
using testing::ElementsAre;

// The two oil shares add up to 0.75, while the zero, negative and NaN shares vanish. Contamination
// of 1.5 comes down to 1, and the negative salinity ends at the default.
TEST(Content, NormalizingMergesSortsAndDropsWhatIsNoShare) {
  const ContentMetadata untidy{
      .composition = {{Oil, 0.5f}, {Air, 0}, {Diesel, 0.25f}, {Coal, -1}, {Sand, NAN}, {Oil, 0.25f}},
      .contamination = 1.5f,
      .salinity = -0.2f};
  EXPECT_EQ(untidy.normalized(), (ContentMetadata{.composition = {{Diesel, 0.25f}, {Oil, 0.75f}}, .contamination = 1}));
}

TEST(Content, MixingWeighsByAmount) {
  const ContentMetadata warm{.composition = {{SeaWater, 1}}, .temperature_k = 300, .salinity = 0.04f};
  const ContentMetadata cold{.composition = {{FreshWater, 1}}, .temperature_k = 280};
  // One part at 300 K and three at 280 K give (300 + 840) / 4 = 285 K.
  const ContentMetadata mixed = warm.mix(1, cold, 3).value();
  EXPECT_THAT(mixed.composition, ElementsAre(ContentFraction{FreshWater, 0.75f}, ContentFraction{SeaWater, 0.25f}));
  EXPECT_EQ(mixed.temperature_k, 285);
  EXPECT_FLOAT_EQ(mixed.salinity, 0.01f);
  EXPECT_EQ(warm.mix(NAN, cold, 2), cold);
}

TEST(Content, MixingNeedsOneDomainAndSomethingToMix) {
  const ContentMetadata diesel = ContentMetadata::pure(Diesel);
  EXPECT_FALSE(diesel.mix(1, ContentMetadata::pure(MechanicalPower), 1));
  EXPECT_FALSE(diesel.mix(1, {.composition = {{Diesel, 1}, {MechanicalPower, 1}}}, 1));
  EXPECT_FALSE(diesel.mix(0, diesel, -1));

  const ContentMetadata blend{.composition = {{Diesel, 0.4f}, {JetFuel, 0.3f}, {Oil, 0.3f}}};
  // A share of 0.4 or less of the smallest positive float rounds to zero, so even two positive
  // amounts can leave nothing to mix.
  const float least = std::numeric_limits<float>::denorm_min();
  EXPECT_FALSE(blend.mix(least, blend, least));
}

TEST(Substance, PackageNamesAreExact) {
  EXPECT_EQ(substance_from_package_name("jet_fuel"), JetFuel);
  EXPECT_EQ(substance_from_package_name("JetFuel"), std::nullopt);
}

}  // namespace
