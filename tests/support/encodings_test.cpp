/*
 * Pins down the exact output and the refusals of the small codecs and text helpers: binary
 * records, base64, SHA-256, Unicode text, decimals and UTC times. Most tests are tables of input
 * and expected result. Many of the inputs sit just outside what is allowed, so that loosening a
 * check shows up here. Error messages are compared word for word in places, so rewording one means
 * changing the table too.
 */
#include <gmock/gmock.h>

#include "kit/results.hpp"
#include "samples.hpp"
#include "support/base64.hpp"
#include "support/binary.hpp"
#include "support/crypto.hpp"
#include "support/decimal.hpp"
#include "support/text.hpp"
#include "support/utc.hpp"

namespace {

using namespace samples;
using kit::outcome_of;
using kit::value_of;

TEST(Binary, LaysFieldsOutInOrderAndReadsThemBack) {
  // Read in groups: variant index 2 for the tank, the integers -1, 0 and 2 with the low byte
  // first, a byte 01 for a fuel that is present, variant 1 for jet fuel, then 1.0f. An array of
  // fixed length has no count before it.
  EXPECT_EQ(to_hex(value_of(binary::encode(Order{Tank{{-1, 0, 2}, Fuel::JetFuel, 1.0f}}))),
            "02000000ffffffff000000000200000001010000000000803f");
  EXPECT_EQ(value_of(binary::decode<Depot>(value_of(binary::encode(full_depot())))), full_depot());
}

TEST(Binary, HoldsToItsLimitAndRefusesDamagedData) {
  Bytes bytes = value_of(binary::encode(full_depot()));
  // The limit is inclusive: exactly the encoded size passes and one byte less fails.
  EXPECT_EQ(outcome_of(binary::encode(full_depot(), bytes.size())), "ok");
  EXPECT_EQ(outcome_of(binary::encode(full_depot(), bytes.size() - 1)), "the size limit has been reached");

  for (std::size_t size = 0; size < bytes.size(); ++size) {
    EXPECT_EQ(outcome_of(binary::decode<Depot>(ByteView(bytes).first(size))), "unexpected end of data");
  }
  bytes.push_back(0);
  EXPECT_EQ(outcome_of(binary::decode<Depot>(bytes)), "Slice had bytes remaining after deserialization");
  EXPECT_EQ(outcome_of(binary::decode<Fuel>(Bytes{2, 0, 0, 0})),
            "invalid value: integer `2`, expected variant index 0 <= i < 2");
  EXPECT_FALSE(binary::decode<bool>(Bytes{2}));
  // The first eight bytes give a length of 1, and the one byte of text, 0xFF, is not valid UTF-8.
  EXPECT_FALSE(binary::decode<std::string>(Bytes{1, 0, 0, 0, 0, 0, 0, 0, 0xFF}));
  // Eight bytes of 0xFF claim 2^64 - 1 elements with no data behind them, which must be refused
  // without trying to reserve that much memory.
  EXPECT_FALSE(binary::decode<std::vector<double>>(Bytes(8, 0xFF)));
}

TEST(Base64, MatchesTheStandardInBothAlphabets) {
  // The last row splits into the values 62, 63, 62, 63, the only two on which the alphabets
  // differ. The URL form also leaves off the padding.
  const std::array<std::string_view, 3> cases[] = {
      {"", "", ""},
      {"f", "Zg==", "Zg"},
      {"fo", "Zm8=", "Zm8"},
      {"foob", "Zm9vYg==", "Zm9vYg"},
      {"\xFB\xFF\xBF", "+/+/", "-_-_"},
  };
  for (const auto& [plain, standard, url] : cases) {
    EXPECT_EQ(base64::encode(bytes_of(plain)), standard);
    EXPECT_EQ(base64::encode_url(bytes_of(plain)), url);
    EXPECT_EQ(text_of(value_of(base64::decode(standard))), plain);
    EXPECT_EQ(text_of(value_of(base64::decode_url(url))), plain);
  }
}

TEST(Base64, RefusesWhatItWouldNotWrite) {
  // An input is refused even if it could be decoded, unless the encoder would have written it.
  // "Zh==" holds the same byte as "Zg==" but has a stray bit in the part that is discarded.
  const std::pair<std::string_view, std::string_view> cases[] = {
      {"Zg", "Invalid padding"},
      {"Zg=", "Invalid padding"},
      {"Zm\n8", "Invalid symbol 10, offset 2."},
      {"Zg==Zg==", "Invalid symbol 61, offset 2."},
      {"Zm9v=", "Invalid symbol 61, offset 4."},
      {"Zm9vY", "Invalid input length: 5"},
      {"Zh==", "Invalid last symbol 104, offset 1."},
  };
  for (const auto& [text, message] : cases) EXPECT_EQ(outcome_of(base64::decode(text)), message);
  EXPECT_FALSE(base64::decode_url("Zg=="));
}

TEST(Sha256, MatchesTheStandard) {
  EXPECT_EQ(to_hex(crypto::sha256(bytes_of("abc"))),
            "ba7816bf8f01cfea414140de5dae2223b00361a396177a9cb410ff61f20015ad");
}

TEST(Text, KnowsUnicode) {
  // In order: a continuation byte alone, an overlong form, a cut sequence, a surrogate, and a
  // value above U+10FFFF.
  for (const std::string_view bad : {"\x80", "\xC1\xBF", "\xE2\x82", "\xED\xA0\x80", "\xF4\x90\x80\x80"}) {
    EXPECT_FALSE(text::is_utf8(bad));
  }
  // Counts code points, not bytes, of which there are ten here.
  EXPECT_EQ(text::character_count("aé€😀"), 4u);
  EXPECT_EQ(text::trim("\u3000\t a b\u00A0"), "a b");
  EXPECT_EQ(text::trim(" \n"), "");
  EXPECT_TRUE(text::has_control_characters("a\u009F"));
  EXPECT_EQ(text::quoted("é\"\n\x1B"), R"("é\"\n\u{1b}")");
}

// Nothing a stranger sends may recolour the terminal, turn a line around or hide in it, nor make a line of any length.
TEST(Text, QuotesTextFromOutsideForTheLog) {
  const std::pair<std::string_view, std::string_view> cases[] = {
      {"left \u202Eright", R"("left \u{202e}right")"},
      {"\x1B[31mred\x07", R"("\u{1b}[31mred\u{7}")"},
      {"a\u2066b\u2069c\u200Bd\uFEFFe\u00ADf\u2028g\U000E0041",
       R"("a\u{2066}b\u{2069}c\u{200b}d\u{feff}e\u{ad}f\u{2028}g\u{e0041}")"},
      {"é \"€\"\\ 😀", R"("é \"€\"\\ 😀")"},
  };
  for (const auto& [text, shown] : cases) EXPECT_EQ(text::log_quoted(text), shown);
  // Here the characters are removed, not escaped as in the quoted form.
  EXPECT_EQ(text::without_control_characters("left \u202Eright\u2028"), "left right");

  const std::string longest(text::max_logged_characters, 'x');
  EXPECT_EQ(text::log_quoted(longest), '"' + longest + '"');
  // The limit counts characters before escaping, and the note about the cut stands outside the
  // quotes, where it cannot be mistaken for the text.
  EXPECT_EQ(text::log_quoted(longest + "€\u202E"), fmt::format(R"("{}" (cut to 200 of 202 characters))", longest));
}

TEST(Decimal, PlainFormHasNoExponent) {
  EXPECT_EQ(decimal::plain(-20.0f), "-20");
  EXPECT_EQ(decimal::plain(0.0001f), "0.0001");
  EXPECT_EQ(decimal::plain(1e15f), "1000000000000000");
  // That is "0.", then 323 zeros and a 5: 2 + 323 + 1 = 326.
  EXPECT_EQ(decimal::plain(5e-324).size(), 326u);
}

TEST(UtcTime, ReadsAndWritesRfc3339) {
  // An offset of -01:00 adds an hour and here crosses the leap day. Fractions are cut to whole
  // nanoseconds, so 1000.9 ns becomes 1000, and are written in groups of three digits.
  const std::pair<std::string_view, std::string_view> cases[] = {
      {"2024-02-29T23:30:00-01:00", "2024-03-01T00:30:00+00:00"},
      {"1969-12-31t23:59:59.5z", "1969-12-31T23:59:59.500+00:00"},
      {"9999-01-01T00:00:00.0000010009Z", "9999-01-01T00:00:00.000001+00:00"},
  };
  for (const auto& [text, written] : cases) EXPECT_EQ(value_of(UtcTime::from_rfc3339(text)).to_rfc3339(), written);
  for (const std::string_view bad : {"", "2023-02-29T00:00:00Z", "2024-01-01T24:00:00Z", "2024-01-01T00:00:00",
                                     "2024-01-01T00:00:00.Z", "2024-1-01T00:00:00Z", "2024-01-01T00:00:00Z "}) {
    EXPECT_FALSE(UtcTime::from_rfc3339(bad)) << bad;
  }
  // The gap is just under two seconds and is cut towards zero, so the reverse gives -1 where
  // rounding down would give -2.
  EXPECT_EQ((UtcTime{10, 5}.seconds_until({12, 4})), 1);
  EXPECT_EQ((UtcTime{12, 4}.seconds_until({10, 5})), -1);
}

}  // namespace
