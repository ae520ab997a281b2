/*
 * Exercises the worker pool, the log filter, thread start and the file helpers with real threads
 * and real files. Results that may carry an error are unpacked by value_of or turned into text by
 * outcome_of, so a test can compare either side directly. The file tests each make their own
 * temporary folder and share nothing.
 */
#include <numeric>

#include <gmock/gmock.h>
#include <sys/stat.h>

#include "kit/captured_log.hpp"
#include "kit/folders.hpp"
#include "kit/results.hpp"
#include "support/log.hpp"
#include "support/platform/threads.hpp"
#include "support/pool.hpp"

namespace {

using kit::outcome_of;
using kit::value_of;
using logging::Level;
using platform::IoError;

std::size_t parallel_sum_below(std::size_t count) {
  const auto values = pool::map(count, [](std::size_t index) { return index; });
  return std::reduce(values.begin(), values.end());
}

TEST(Pool, NestedLoopsKeepTheirOrderForAnyWorkerCount) {
  for (const int worker_count : {1, 8}) {
    const auto sums = pool::with_workers(worker_count, [] { return pool::map(200, parallel_sum_below); });
    // For a count of 0 the subtraction wraps, but the product is still 0. A count of 5 gives 10,
    // the sum of 0 to 4.
    for (std::size_t count = 0; count < sums.size(); ++count) ASSERT_EQ(sums[count], count * (count - 1) / 2);
  }
}

TEST(Pool, AStaticMayUseThePoolWhileWorkersAskForIt) {
  pool::for_each_index(1000, [](std::size_t) {
    // One thread initialises the static while others may block on it. The nested loop must finish
    // without those blocked workers, or the pool would deadlock.
    static const std::size_t sum = parallel_sum_below(100'000);
    EXPECT_EQ(sum, 4'999'950'000u);
  });
}

TEST(Pool, FailuresReachTheCaller) {
  const auto refuse_some = [](std::size_t index) -> Result<int> {
    if (index % 100 == 37) return failure("index {}", index);
    return 0;
  };
  // Indexes 37, 137 and so on all fail; the lowest is reported, whichever worker fails first.
  EXPECT_EQ(outcome_of(pool::try_map(1000, refuse_some)), "index 37");
  EXPECT_THROW(pool::for_each_index(1000, [](std::size_t index) { ensure(index != 900, "no"); }), BrokenInvariant);
}

TEST(Log, TheMostSpecificDirectiveDecides) {
  const logging::Filter filter("game::server=DEBUG, warn,game::server::snapshot=off,engine,game=loud");
  EXPECT_EQ(filter.level_of("game::server::commands"), Level::Debug);
  EXPECT_EQ(filter.level_of("game::server::snapshot"), Level::Off);
  // Directives match whole path segments, so game::server does not cover this target and the bare
  // warn applies.
  EXPECT_EQ(filter.level_of("game::serverless"), Level::Warn);
  // A name without a level counts as Trace.
  EXPECT_EQ(filter.level_of("engine::roads"), Level::Trace);
  EXPECT_THAT(filter.ignored(), testing::ElementsAre("game=loud"));
}

TEST(Threads, AnEscapedExceptionIsOneLogLine) {
  const kit::CapturedLog log;
  value_of(platform::start_thread("qm-test", [](std::stop_token) { broken_invariant("two\n lines"); })).join();
  EXPECT_EQ(log.text(), "error support::platform: thread qm-test stopped: two lines\n");
}

TEST(Files, ReadsOnlyRegularFilesWithinTheLimit) {
  const kit::TemporaryFolder folder;
  kit::write_text(folder / "file", "12345");
  // Opening a pipe for reading can block until a writer appears, so read_file has to refuse it
  // rather than wait.
  ASSERT_EQ(::mkfifo((folder / "pipe").c_str(), 0600), 0);

  EXPECT_EQ(text_of(value_of(platform::read_file(folder / "file", 5))), "12345");
  EXPECT_EQ(platform::read_file(folder / "file", 4).error().kind, IoError::Kind::TooLarge);
  EXPECT_EQ(platform::read_file(folder / "pipe", 5).error().kind, IoError::Kind::NotAFile);
  EXPECT_EQ(platform::read_file(folder / "none", 5).error().kind, IoError::Kind::NotFound);
}

TEST(Files, ReplacingLeavesNoDraftBehind) {
  const kit::TemporaryFolder folder;
  kit::write_text(folder / "file", "old");
  // Makes "taken" a folder with content, which a file cannot replace.
  kit::write_text(folder / "taken/inside", "");

  EXPECT_TRUE(platform::replace_file(folder / "file", bytes_of("new"), platform::Access::OwnerOnly));
  EXPECT_FALSE(platform::replace_file(folder / "taken", bytes_of("new")));
  EXPECT_EQ(kit::read_text(folder / "file"), "new");
  EXPECT_EQ(std::filesystem::status(folder / "file").permissions(), std::filesystem::perms{0600});
  // Exactly two entries remain, so neither the successful nor the failed replacement left a
  // temporary file.
  EXPECT_THAT(value_of(platform::list_folder(folder.path())), testing::ElementsAre(folder / "file", folder / "taken"));
}

TEST(Files, ALockHasOneHolderAtATime) {
  const kit::TemporaryFolder folder;
  auto first = value_of(platform::open_lock_file(folder / "lock"));
  // Both descriptors belong to this process, so the lock must be held per open file and not per
  // process.
  const auto second = value_of(platform::open_lock_file(folder / "lock"));
  EXPECT_TRUE(platform::try_lock(first));
  EXPECT_FALSE(platform::try_lock(second));
  // Assigning an empty descriptor closes the first one, which releases its lock.
  first = platform::Descriptor();
  EXPECT_TRUE(platform::try_lock(second));
}

}  // namespace
