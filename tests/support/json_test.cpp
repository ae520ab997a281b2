/*
 * Tests typed JSON reading and writing against the sample records: the exact text written, the
 * alternative forms accepted, and the wording of refusals. Further tests cut documents short, nest
 * them deeply, and send random floating point values out and back. Together they fix a reader that
 * is lenient about the shape of a record but strict about syntax, ranges and field names, and
 * whose errors can be kept from repeating the input.
 */
#include "support/json.hpp"

#include <bit>

#include <gmock/gmock.h>

#include "kit/results.hpp"
#include "samples.hpp"
#include "support/split_mix.hpp"

namespace {

using namespace samples;
using kit::outcome_of;
using kit::value_of;
using testing::StartsWith;

TEST(Json, WritesCompactlyAndReadsBothLayoutsBack) {
  EXPECT_EQ(json::write(full_depot()),
            R"({"id":18446744073709551615,"name":"Å\"\\\n\u0001","orders":["Stop",{"Throttle":0.25},)"
            R"({"Tank":{"coord":[-1,0,2],"fuel":"JetFuel","stored_m3":3.0}}],"prices":{"coal":0.1}})");
  for (const auto layout : {json::Layout::Compact, json::Layout::Pretty}) {
    EXPECT_EQ(value_of(json::read<Depot>(json::write(full_depot(), layout))), full_depot());
  }
  // The constructor takes w first, but the text has x, y, z, w.
  EXPECT_EQ(json::write(glm::quat(4, 1, 2, 3)), "[1.0,2.0,3.0,4.0]");
}

TEST(Json, PrettyLayoutKeepsEmptyContainersOnOneLine) {
  EXPECT_EQ(json::write(Depot{.orders = {Stop{}, Throttle{1}}}, json::Layout::Pretty), R"({
  "id": 0,
  "name": "",
  "orders": [
    "Stop",
    {
      "Throttle": 1.0
    }
  ],
  "prices": {}
})");
}

TEST(Json, AcceptsEveryFormOfARecord) {
  // All four give the same tank: as an object with fields left out, with a null fuel and a skipped
  // unknown key, and as an array in field order, which may stop early where the remaining fields
  // have defaults.
  for (const std::string_view text : {
           R"({"coord":[1,2,3]})",
           R"( { "fuel" : null , "extra" : [{"a":[true,1e9]}] , "coord" : [1,2,3] } )",
           R"([[1,2,3],null,0.5])",
           R"([[1,2,3],null])",
       }) {
    EXPECT_EQ(value_of(json::read<Tank>(text)), (Tank{{1, 2, 3}})) << text;
  }
  EXPECT_EQ(value_of(json::read<Fuel>(R"({"JetFuel":null})")), Fuel::JetFuel);
  EXPECT_EQ(value_of(json::read<json::SnakeCased<Fuel>>(R"("jet_fuel")")), Fuel::JetFuel);
  // In a map the last of two equal keys wins, whereas a repeated field of a record is refused.
  EXPECT_EQ(value_of(json::read<Depot>(R"([1,"",[],{"a":1,"a":2}])")).prices.at("a"), 2.0);
  // The two surrogate escapes join into a single character.
  EXPECT_EQ(value_of(json::read<std::string>(R"("\ud83d\ude00\u00e9\/")")), "😀é/");
}

TEST(Json, RefusalsNameTheProblem) {
  // Several rows sit one step past a limit: 2^64 no longer fits u64 and is reported as floating
  // point, and -2147483649 is one below the lowest i32.
  const std::pair<std::string_view, std::string_view> cases[] = {
      {"", "EOF while parsing a value at line 1 column 0"},
      {"\xEF\xBB\xBF{}", "expected value at line 1 column 1"},
      {"{\n  \"id\": 1\n}", "missing field `name` at line 3 column 1"},
      {"7", "invalid type: integer `7`, expected struct Depot"},
      {R"({"Id":1})", "unknown field `Id`, expected one of `id`, `name`, `orders`, `prices`"},
      {R"({"id":1,"id":1})", "duplicate field `id`"},
      {R"({"id":-1})", "invalid value: integer `-1`, expected u64"},
      {R"({"id":1.0})", "invalid type: floating point `1.0`, expected u64"},
      {R"({"id":18446744073709551616})", "invalid type: floating point"},
      {R"({"id":01})", "invalid number"},
      {R"({"id":1,})", "trailing comma"},
      {R"({"id":1 "name":""})", "expected `,` or `}`"},
      {R"({"prices":null})", "invalid type: null, expected a map"},
      {R"({"name":"\ud800"})", "lone surrogate"},
      {R"({"name":"\u12g4"})", "invalid escape"},
      {"{\"name\":\"\xC0\x80\"}", "invalid unicode code point"},
      {"{\"name\":\"\t\"}", "control character"},
      {R"([1,""])", "invalid length 2, expected struct Depot with 4 elements"},
      {R"([1,"",[],{},5])", "trailing characters"},
      {R"([1,"",[]] x)", "trailing characters"},
      {R"([1,"",["Throttle"]])", "invalid type: unit variant"},
      {R"([1,"",[{"Stop":null,"Stop":null}]])", "invalid length 2"},
      {R"([1,"",[{"Tank":[[1,2]]}]])", "invalid length 2, expected an array of length 3"},
      {R"([1,"",[{"Tank":[[1,2,3,]]}]])", "trailing comma"},
      {R"([1,"",[{"Tank":[[1,2,-2147483649]]}]])", "invalid value: integer `-2147483649`, expected i32"},
      {R"([1,"",[{"Tank":[[1,2,3],"Oil"]}]])", "unknown variant `Oil`, expected `Diesel` or `JetFuel`"},
  };
  for (const auto& [text, message] : cases) {
    // Only the beginning is compared, so most rows can leave out the position or the rest of the
    // message.
    EXPECT_THAT(outcome_of(json::read<Depot>(text)), StartsWith(std::string(message))) << text;
  }
}

TEST(Json, EveryTruncationIsRefused) {
  const std::string whole = json::write(full_depot());
  for (std::size_t size = 0; size < whole.size(); ++size) {
    // The copy ends exactly at the cut, so reading too far leaves the buffer and a memory checker
    // can notice, which it would not if the whole text lay behind it.
    const std::vector<char> cut(whole.begin(), whole.begin() + size);
    EXPECT_FALSE(json::read<Depot>({cut.data(), size})) << size;
  }
}

TEST(Json, DepthIsBoundedInsideSkippedValues) {
  const auto nested = [](int depth) {
    // The object is the first level and the brackets add depth - 1 more, so depth must be at least
    // 1. The key "x" is unknown to a tank, which proves that skipped values count towards the
    // limit of 127 too.
    return R"({"coord":[0,0,0],"x":)" + std::string(depth - 1, '[') + std::string(depth - 1, ']') + "}";
  };
  EXPECT_EQ(outcome_of(json::read<Tank>(nested(127))), "ok");
  EXPECT_THAT(outcome_of(json::read<Tank>(nested(128))), StartsWith("recursion limit exceeded"));
}

TEST(Json, ConfidentialDocumentsAreNeverQuoted) {
  // Each text has 4711 where it does not fit, so the ordinary message quotes it. The confidential
  // one must still fail, but without the value.
  for (const std::string_view text : {R"({"id":"4711"})", R"({"name":4711})", R"({"orders":["4711"]})"}) {
    EXPECT_THAT(outcome_of(json::read<Depot>(text)), testing::HasSubstr("4711"));
    EXPECT_THAT(outcome_of(json::read<Depot>(text, json::Secrecy::Confidential)), Not(testing::HasSubstr("4711")));
  }
}

TEST(Json, FloatsAreShortestAtTheirOwnWidth) {
  // 0.1f widened to a double would come out as 0.10000000149011612. The pairs around 1e12 and
  // 1e13, and 1e-6 and 1.5e-7, mark where the exponent form begins.
  const std::pair<float, std::string_view> cases[] = {
      {0.0f, "0.0"},       {-0.0f, "-0.0"},     {0.1f, "0.1"},   {12.5f, "12.5"},           {1e12f, "1000000000000.0"},
      {1e-6f, "0.000001"}, {1.5e-7f, "1.5e-7"}, {1e13f, "1e13"}, {infinity<float>, "null"},
  };
  for (const auto& [value, text] : cases) EXPECT_EQ(json::write(value), text);

  // Numbers beyond the range of a float are not errors: too large becomes infinity and too small
  // becomes zero.
  EXPECT_EQ(value_of(json::read<float>("1e39")), infinity<float>);
  EXPECT_EQ(value_of(json::read<float>("1e-50")), 0.0f);
  // Rounding to a double first would land on the midpoint and then fall to 1.
  EXPECT_GT(value_of(json::read<float>("1.00000005960464477539062500001")), 1.0f);
}

TEST(Json, FloatsSurviveTheRoundTripBitForBit) {
  const auto check = []<class Float>(Float value) {
    // Infinity is written as null and cannot come back as a number, so values that are not finite
    // are left out.
    if (!std::isfinite(value)) return;
    // Comparing keys tells -0.0 from 0.0, which == would not.
    ASSERT_EQ(total_order_key(value_of(json::read<Float>(json::write(value)))), total_order_key(value)) << value;
  };
  SplitMix64 random;
  for (int draw = 0; draw < 50'000; ++draw) {
    // Random bit patterns spread over all exponents, very small and very large ones included,
    // which evenly drawn numbers would hardly reach.
    check(std::bit_cast<double>(random.next()));
    check(std::bit_cast<float>(static_cast<std::uint32_t>(random.next())));
  }
}

}  // namespace
