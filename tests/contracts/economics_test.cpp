/*
 * Checks the arithmetic of contracts with worked numbers: the parts of a reward, the soft
 * deadline, the loss for lateness, the display of durations and the sequence number at the end of
 * an id. Most groups include values that are not finite or lie out of range, which must still give
 * a definite result.
 */
#include "contracts/economics.hpp"

#include <gtest/gtest.h>

#include "contracts/sequence.hpp"
#include "kit/results.hpp"

namespace engine::contracts {
namespace {

using enum ContractKind;
using enum matter::CargoHandling;

TEST(Economics, PricesAndTimesAContract) {
  // A distance of 10 earns 650 and a mass of 2,000 earns 240. The difficulty of 0.2 earns 90, a
  // fifth of the 450 below, where 1.7 counts as 1.
  EXPECT_EQ(reward_breakdown(Freight, 10.0f, 2'000.0f, LooseBulk, 0.2f), (RewardBreakdown{300, 650, 240, 150, 90, 0}));
  EXPECT_EQ(reward_breakdown(Medical, INFINITY, 180.0f, UnitLoad, 1.7f), (RewardBreakdown{300, 0, 22, 50, 450, 300}));
  // Negative and NaN inputs add nothing, so only the parts that do not depend on them remain.
  EXPECT_EQ(reward_breakdown(Fuel, -1.0f, NAN, PumpedLiquid, NAN).total_credits(), 500u);
  EXPECT_EQ(soft_deadline_s(Freight, 12.0f, UnitLoad), 2'200.0f);
  EXPECT_EQ(soft_deadline_s(Medical, 12.0f, UnitLoad), 1'375.0f);
  EXPECT_EQ(soft_deadline_s(Medical, 0.0f, UnitLoad), 900.0f);
}

TEST(Economics, CountsTheColdAgainstASite) {
  EXPECT_EQ(site_access_difficulty({.kind = ContractSiteKind::Harbor}), 0.3f);
  EXPECT_NEAR(site_access_difficulty({.position = {0.0, -6e6, 0.0}, .kind = ContractSiteKind::Harbor}), 0.5f, 0.02f);
}

TEST(Economics, PaysLessForALateDelivery) {
  // Half a deadline late costs a quarter of the reward, and four deadlines late still pays half. A
  // time that is negative or NaN pays nothing.
  const std::pair<float, std::uint64_t> payouts[] = {{999, 2'000}, {1'500, 1'500}, {5'000, 1'000}, {-1, 0}, {NAN, 0}};
  for (const auto& [elapsed_s, credits] : payouts) {
    const Contract contract{.reward_credits = 2'000, .soft_deadline_s = 1'000.0f, .elapsed_active_s = elapsed_s};
    EXPECT_EQ(contract.current_payout_credits(), credits) << elapsed_s;
  }
  EXPECT_EQ(Contract{.reward_credits = 2'000}.current_payout_credits(), 0u);
}

TEST(Economics, ShowsDurationsInStartedMinutes) {
  // 3,540 s is exactly 59 minutes. One second more starts the sixtieth, which is shown as an hour.
  const std::pair<float, std::string> durations[] = {{0, "0m"},         {0.5f, "1m"}, {3'540, "59m"},
                                                     {3'541, "1h 00m"}, {-90, "2m"},  {NAN, "--"}};
  for (const auto& [seconds, text] : durations) EXPECT_EQ(format_duration(seconds), text);
}

TEST(Sequence, ReadsBackFromTheEndOfAnId) {
  // Base 26 with a as 0, so 26 ends in "ba". Fourteen letters are needed to hold every u64.
  EXPECT_EQ(sequence_token(26), "aaaaaaaaaaaaba");
  // Only what follows the last colon is read.
  EXPECT_EQ(kit::value_of(decode_contract_sequence("a:b:c:hlhxczmxsyumqp")), UINT64_MAX);

  // The token ending in "qq" is one more than UINT64_MAX above, and a token of nothing but a
  // stands for 0.
  const std::pair<std::string_view, std::string> refusals[] = {
      {"aaaaaaaaaaaaab", "is missing a namespace separator"},
      {"fuel:", "has an invalid generator sequence token"},
      {"fuel:aaaaaaaaaaaaaB", "has an invalid generator sequence token"},
      {"fuel:hlhxczmxsyumqq", "generator sequence token exceeds u64"},
      {"fuel:aaaaaaaaaaaaaa", "generator sequence must be at least one"},
  };
  for (const auto& [id, message] : refusals) {
    EXPECT_EQ(kit::outcome_of(decode_contract_sequence(id)), "invalid contract id: " + message);
  }
}

}  // namespace
}  // namespace engine::contracts
