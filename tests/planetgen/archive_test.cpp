/*
 * Checks the planet archive format by encoding a small planet, damaging either the bytes or the
 * values, and decoding the result. Encoding does not refuse broken values, so it is decoding that
 * has to find them. Errors are compared as text, which also settles which of several faults is
 * reported.
 */
#include <algorithm>

#include <gtest/gtest.h>

#include "kit/results.hpp"
#include "small_planet.hpp"

namespace planetgen {
namespace {

std::string invalid(std::string_view message) { return fmt::format("Invalid(\"{}\")", message); }

std::string decoding_of(const Bytes& file) { return kit::outcome_of(PlanetArchive::decode(file)); }

/// The file with a digest that fits whatever was done to its payload.
Bytes resealed(Bytes file) {
  // The file starts with eight identifying bytes and a 32-byte SHA-256 digest, which covers
  // everything from byte 40.
  std::ranges::copy(crypto::sha256(ByteView(file).subspan(40)), file.begin() + 8);
  return file;
}

TEST(Archive, DecodesWhatWasEncoded) {
  SmallPlanet planet;
  planet.at(7, 55) = 31.0f;
  planet.fractions.back() = 77;
  const Bytes file = planet.archive.encode();
  EXPECT_EQ(kit::value_of(PlanetArchive::decode(file)).encode(), file);
}

TEST(Archive, RefusesDamagedFiles) {
  const Bytes file = SmallPlanet().archive.encode();
  const auto with_byte = [&](std::size_t offset, std::uint8_t value) {
    Bytes changed = file;
    // An offset equal to the file size adds one byte, which the case for trailing bytes relies on.
    changed.resize(std::max(file.size(), offset + 1));
    changed[offset] = value;
    return changed;
  };
  EXPECT_EQ(decoding_of(with_byte(7, 2)), "BadMagic");
  EXPECT_EQ(decoding_of(with_byte(500, 1)), "CorruptPayload");

  // Resealing gets these changes past the digest to the checks behind it. The offsets follow the
  // small planet's encoded layout, so they shift when any field before them changes length.
  const std::tuple<std::size_t, std::uint8_t, std::string_view> changes[] = {
      {42, 0xFF, "invalid UTF-8"},
      {154, 97, "invalid plate count"},
      {209, 2, "invalid plate kind"},
      {262, 0, "wrong macro value count"},
      {2062, 0, "wrong seasonal climate value count"},
      {file.size(), 0, "trailing bytes"},
  };
  for (const auto& [offset, value, message] : changes) {
    EXPECT_EQ(decoding_of(resealed(with_byte(offset, value))), invalid(message));
  }

  Bytes vast = file;
  // Sets eight bytes to 0xFF. The decoder must answer TooLarge here rather than Truncated.
  std::fill_n(vast.begin() + 146, 8, 0xFF);
  EXPECT_EQ(decoding_of(resealed(vast)), "TooLarge");

  for (std::size_t size = 0; size < file.size(); ++size) {
    const Bytes cut(file.begin(), file.begin() + size);
    // Below 40 bytes there is no payload to hash, so those cuts stay as they are. Longer ones get
    // a fitting digest, or they would be reported as corrupt instead of truncated.
    ASSERT_EQ(decoding_of(size < 40 ? cut : resealed(cut)), "Truncated") << size;
  }
}

TEST(Archive, NamesTheFirstBrokenRule) {
  using Planet = SmallPlanet&;
  // Two cases break two rules at once. A NaN is reported ahead of the bad biome code, though it
  // comes later in the grid, so finiteness is checked first; the same biome code is reported ahead
  // of the 32 at 7, 55. At that place 31 is still valid, as the first test shows.
  const std::pair<void (*)(Planet), std::string_view> faults[] = {
      {[](Planet p) { p.archive.format_id += ' '; }, "wrong archive format"},
      {[](Planet p) { p.archive.radius_m = 100'000.0; }, "invalid planet radius"},
      {[](Planet p) { p.archive.source_digest = {}; }, "invalid manifest identity"},
      {[](Planet p) { p.archive.major_river_threshold = NAN; }, "invalid major river threshold"},
      {[](Planet p) { std::swap(p.archive.macro.width, p.archive.macro.height); }, "macro grid must be 2:1"},
      {[](Planet p) { p.temperatures.back() = 7'001; }, "seasonal climate value outside physical range"},
      {[](Planet p) { p.amounts.back() = 60'001; }, "seasonal climate value outside physical range"},
      {[](Planet p) { p.archive.plates[0].center.y = 1.000001; }, "invalid plate record"},
      {[](Planet p) { p.archive.fine_relief.bands[1].octaves = 5; }, "invalid fine relief specification"},
      {[](Planet p) { p.archive.fine_relief.max_amplitude_m = 390.0f; }, "invalid fine relief specification"},
      {[](Planet p) { p.at(0, 11) = 3.5f, p.at(7, 2) = NAN; }, "non-finite macro value"},
      {[](Planet p) { p.at(7, 55) = 32.0f; }, "macro field value is outside its public range"},
      {[](Planet p) { p.at(0, 11) = 3.5f, p.at(7, 55) = 32.0f; }, "invalid biome code"},
      {[](Planet p) { p.at(3, 13) = 1.0f; }, "invalid plate id"},
      {[](Planet p) { p.at(3, 40) = 0.5f; }, "categorical layer is not integral"},
      {[](Planet p) { p.at(3, 44) = p.at(3, 45) = 0.6f; }, "derived environmental fields are inconsistent"},
      {[](Planet p) { p.at(3, 5) = 0.0f; }, "macro field violates physical range"},
      {[](Planet p) { p.at(3, 0) = 10.0f; }, "macro field violates physical range"},
  };
  for (const auto& [damage, message] : faults) {
    SmallPlanet planet;
    damage(planet);
    EXPECT_EQ(decoding_of(planet.archive.encode()), invalid(message));
  }

  SmallPlanet newer;
  // A different generator is reported as an unsupported version, not as an invalid archive.
  newer.archive.generator_id = "another";
  EXPECT_EQ(decoding_of(newer.archive.encode()), "UnsupportedVersion");
}

}  // namespace
}  // namespace planetgen
