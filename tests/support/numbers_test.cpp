/*
 * Checks number helpers at their edges: casts and arithmetic that clamp at a type's limits, a
 * float order that covers NaN, and a seeded generator with known output.
 */
#include "support/numbers.hpp"

#include <algorithm>

#include <gtest/gtest.h>

#include "support/split_mix.hpp"

namespace {

constexpr float not_a_number = std::numeric_limits<float>::quiet_NaN();

TEST(Numbers, SaturateInsteadOfOverflowing) {
  EXPECT_EQ(saturating_cast<int>(not_a_number), 0);
  EXPECT_EQ(saturating_cast<int>(-2.9f), -2);
  EXPECT_EQ(saturating_cast<int>(2147483648.0f), INT32_MAX);
  EXPECT_EQ(saturating_cast<std::uint64_t>(-1.0), 0u);
  EXPECT_EQ(saturating_cast<std::uint64_t>(0x1p64), UINT64_MAX);
  EXPECT_EQ(saturating_cast<std::uint16_t>(-5), 0);
  EXPECT_EQ(saturating_add(INT32_MIN, -1), INT32_MIN);
  EXPECT_EQ(saturating_sub(3u, 4), 0u);
  EXPECT_EQ(saturating_mul(INT32_MAX, -2), INT32_MIN);
}

TEST(Numbers, OrderEveryFloat) {
  const float ascending[] = {-not_a_number, -infinity<float>, -1.0f,           -0.0f,
                             0.0f,          1e-45f,           infinity<float>, not_a_number};
  // The search stops at the first neighbours whose keys fail to rise, so reaching the end proves a
  // strict order, with -0.0 below 0.0 and the NaNs outermost.
  EXPECT_EQ(std::ranges::adjacent_find(ascending, std::greater_equal(), total_order_key<float>), std::end(ascending));
  EXPECT_EQ(min_number(not_a_number, 1.0f), 1.0f);
  EXPECT_EQ(max_number(1.0f, not_a_number), 1.0f);
}

TEST(SplitMix64, GivesThePublishedSequence) {
  SplitMix64 random{1234567};
  // Asks for the second value without advancing, so next() below still returns the first.
  EXPECT_EQ(random.output(2), 3203168211198807973u);
  EXPECT_EQ(random.next(), 6457827717110365317u);
}

}  // namespace
