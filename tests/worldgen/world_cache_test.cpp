/*
 * Checks that the transport network kept in a file equals a freshly compiled one, and that a file
 * which does not fit is replaced. The tests share one small world, while each has a folder of its
 * own, so the first request in a test finds no file. Later requests read, reject or rewrite what
 * the earlier ones left there, and the captured log tells which of these happened.
 */
#include "worldgen/world_cache.hpp"

#include <gmock/gmock.h>

#include "kit/captured_log.hpp"
#include "kit/folders.hpp"
#include "worldgen/inhabited.hpp"
#include "worldgen/transport/compile.hpp"

namespace engine::worldgen {
namespace {

using testing::HasSubstr;
using testing::Not;

/// A world small enough to compile in a moment, with its network as a fresh compile makes it.
class WorldCache : public testing::Test {
 protected:
  // Runs once for the whole suite, because the tests only read the world and compiling it for each
  // would be slow.
  static void SetUpTestSuite() {
    constexpr std::uint64_t seed = 99;
    world_ = new PlanetInhabitedRegistry{.society = PlanetSocietyRegistry::generate(seed)};
    world_->settlements = PlanetSettlementRegistry::generate_from_society(seed, 100, world_->society);
    world_->countries = PlanetCountryRegistry::generate(seed, world_->settlements.settlements());
    world_->transport = transport::compile_planet_transport(world_->settlements, world_->countries);
  }
  static void TearDownTestSuite() { delete std::exchange(world_, nullptr); }

  PlanetTransportRegistry cached() const {
    return cached_planet_transport(world_->settlements, world_->countries, folder_.path());
  }
  const PlanetInhabitedRegistry& world() const { return *world_; }
  const PlanetTransportRegistry& fresh() const { return world_->transport; }
  // The name carries the seed in 16 hexadecimal digits: 99 is 0x63. It must change together with
  // the seed above.
  platform::Path file() const { return folder_ / "transport-0000000000000063.bin"; }

  Bytes file_bytes() const { return platform::read_file(file(), std::uint64_t{1} << 30).value(); }
  void write_file(ByteView bytes) const { ASSERT_TRUE(platform::write_file(file(), bytes)); }

  // A new fixture object is made for every test, and a new folder with it.
  kit::TemporaryFolder folder_;

 private:
  static inline PlanetInhabitedRegistry* world_ = nullptr;
};

TEST_F(WorldCache, KeepsTheNetworkThatAFreshCompileMakes) {
  const kit::CapturedLog log;
  EXPECT_TRUE(cached() == fresh());
  // A file that does not exist yet is an ordinary case and is not mentioned in the log.
  EXPECT_THAT(log.text(), Not(HasSubstr("world cache")));
  ASSERT_TRUE(platform::file_size(file()));

  EXPECT_TRUE(cached() == fresh());
  EXPECT_THAT(log.text(), HasSubstr("read the transport network from"));
  // The log covers both requests, so neither may have warned.
  EXPECT_THAT(log.text(), Not(HasSubstr("warn")));
}

// Whatever is wrong with the file, the network is compiled anew, said so once, and the file put right.
TEST_F(WorldCache, ReplacesAFileThatDoesNotMatch) {
  ASSERT_TRUE(cached() == fresh());
  const Bytes good = file_bytes();
  const auto with_byte_flipped = [&](std::size_t place) {
    Bytes bytes = good;
    // XOR with a nonzero value always changes the byte, and at() throws if the place lies beyond
    // the file.
    bytes.at(place) ^= 0x20;
    return bytes;
  };
  const struct {
    std::string_view name;
    Bytes bytes;
    std::string_view reason;
  } cases[] = {
      {"empty", {}, "cannot be decoded"},
      {"cut short", Bytes(good.begin(), good.end() - 100), "cannot be decoded"},
      {"of another world", with_byte_flipped(3), "made for another world"},
      {"with a damaged network", with_byte_flipped(good.size() - 50), "is damaged"},
      {"with a damaged digest", with_byte_flipped(40), "is damaged"},
  };
  for (const auto& [name, bytes, reason] : cases) {
    SCOPED_TRACE(name);
    write_file(bytes);
    // Made anew for each case, so that a message from the case before cannot satisfy the checks.
    const kit::CapturedLog log;
    EXPECT_TRUE(cached() == fresh());
    EXPECT_THAT(log.text(), HasSubstr(reason));
    EXPECT_THAT(log.text(), HasSubstr("compiling the transport network anew"));
    // The file must be the same to the byte, so writing one network twice has to give equal bytes.
    EXPECT_TRUE(file_bytes() == good);
  }
}

// Settlements or countries of the same seed and count made otherwise, as a change to their generation would make them.
TEST_F(WorldCache, CompilesAnewForAWorldOfTheSameSeedMadeOtherwise) {
  ASSERT_TRUE(cached() == fresh());
  // Keeps the seed 99 and the count 100, so the same file is looked up; only the society beneath
  // differs.
  const PlanetSettlementRegistry resited =
      PlanetSettlementRegistry::generate_from_society(99, 100, PlanetSocietyRegistry::generate(7));
  const struct {
    std::string_view name;
    const PlanetSettlementRegistry& settlements;
    PlanetCountryRegistry countries;
  } cases[] = {
      {"settled from another society", resited, PlanetCountryRegistry::generate(99, resited.settlements())},
      {"with other countries", world().settlements,
       PlanetCountryRegistry::generate(7, world().settlements.settlements())},
  };
  for (const auto& [name, settlements, countries] : cases) {
    SCOPED_TRACE(name);
    const kit::CapturedLog log;
    // The first case leaves its own network in the file, so the second is tried against that one
    // and must reject it as well.
    const PlanetTransportRegistry made = cached_planet_transport(settlements, countries, folder_.path());
    EXPECT_TRUE(made == transport::compile_planet_transport(settlements, countries));
    // Shows that the worlds really lead to different networks; otherwise an outdated file would
    // pass unnoticed.
    EXPECT_FALSE(made == fresh());
    EXPECT_THAT(log.text(), HasSubstr("made for another world"));
  }
}

TEST_F(WorldCache, StillGivesTheNetworkWhereNoFileCanBeKept) {
  const kit::CapturedLog log;
  // A folder now stands where the file should be, so it can be neither read nor written.
  ASSERT_TRUE(platform::create_folders(file()));
  EXPECT_TRUE(cached() == fresh());
  EXPECT_THAT(log.text(), HasSubstr("warn"));
}

}  // namespace
}  // namespace engine::worldgen
