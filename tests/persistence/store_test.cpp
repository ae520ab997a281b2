/*
 * Checks saving to disk and the background writer. A slot has a primary file and a backup; the
 * store tests damage, block or interrupt these and then look at which tick loads. The writer tests
 * replace the disk with a callback held back by semaphores, so the test decides when a write may
 * go on and can queue others meanwhile.
 */
#include "server/persistence/store.hpp"

#include <csignal>
#include <semaphore>

#include <gmock/gmock.h>
#include <sys/resource.h>
#include <sys/wait.h>

#include "kit/captured_log.hpp"
#include "kit/folders.hpp"
#include "kit/results.hpp"
#include "sample_save.hpp"
#include "server/persistence/writer.hpp"

namespace game::server::persistence {
namespace {

using kit::outcome_of;
using kit::value_of;
using testing::ElementsAre;
using testing::HasSubstr;
using testing::StartsWith;

// The tick serves as a mark that tells saves apart: write stamps it on the shared save, and loaded
// reports it, an error or "no save" as text. The root folder must be declared before the store,
// which opens it during construction.
class Store : public testing::Test {
 protected:
  Result<> write(std::uint64_t tick) {
    save.tick = tick;
    return store.write(save);
  }

  std::string loaded() {
    const auto found = store.load();
    return !found ? found.error() : *found ? fmt::format("tick {}", (*found)->tick) : "no save";
  }

  SessionSave save = sample_save();
  kit::TemporaryFolder root;
  SessionStore store = value_of(SessionStore::open(root.path(), "a"));
  platform::Path backup = root / "a.json.bak";
};

TEST_F(Store, FallsBackToTheLastGoodSave) {
  const kit::CapturedLog log;
  EXPECT_EQ(loaded(), "no save");
  value_of(write(1));
  value_of(write(2));
  EXPECT_EQ(loaded(), "tick 2");

  std::filesystem::resize_file(store.path(), 100);
  EXPECT_EQ(loaded(), "tick 1");
  EXPECT_THAT(log.text(), HasSubstr("primary save is invalid: EOF while parsing"));

  // The damaged primary must not replace the good backup during this write. With the primary then
  // removed, tick 1 still loads.
  value_of(write(3));
  std::filesystem::remove(store.path());
  EXPECT_EQ(loaded(), "tick 1");
  EXPECT_THAT(log.text(), HasSubstr("recovered missing save"));

  kit::write_text(backup, "{}");
  EXPECT_THAT(loaded(), StartsWith("missing field `version`"));
  kit::write_text(store.path(), "");
  // Growing the file gives it a size of 512 MiB plus one byte without writing that much data.
  std::filesystem::resize_file(store.path(), max_save_size + 1);
  EXPECT_THAT(loaded(), StartsWith("primary save is invalid: save is 536870913 bytes; maximum supported size is "
                                   "536870912 bytes; backup is invalid: "));
}

TEST_F(Store, AFailedWriteLeavesTheSavesAlone) {
  value_of(write(1));
  value_of(write(2));

  save.display_name.clear();
  EXPECT_THAT(outcome_of(write(3)), StartsWith("save name"));
  save.display_name = "World";

  // Going over the file size limit raises this signal, which would end the process. When it is
  // ignored, the write fails with an error instead. Only the soft limit is lowered, so it can be
  // raised again afterwards.
  std::signal(SIGXFSZ, SIG_IGN);
  rlimit usual;
  ::getrlimit(RLIMIT_FSIZE, &usual);
  const rlimit full_disk{1000, usual.rlim_max};
  ::setrlimit(RLIMIT_FSIZE, &full_disk);
  const Result<> written = write(4);
  ::setrlimit(RLIMIT_FSIZE, &usual);
  EXPECT_EQ(outcome_of(written), "File too large");
  EXPECT_EQ(loaded(), "tick 2");

  // A link to itself stands for a save that is there but cannot be read just now.
  std::filesystem::remove(store.path());
  std::filesystem::create_symlink(store.path(), store.path());
  // A damaged primary may be overwritten, but one that cannot be read may not, so the write fails
  // and the link stays.
  EXPECT_FALSE(write(5));
  EXPECT_TRUE(is_symlink(store.path()));
  EXPECT_EQ(loaded(), "tick 1");
}

TEST_F(Store, AKillAtAnyMomentLeavesASaveToLoad) {
  value_of(write(1));
  for (int round = 0; round < 40; ++round) {
    const pid_t writer = ::fork();
    while (writer == 0) write(2);
    // The delay grows from 0 to 27.3 ms, so the kill hits different stages of a write. The child
    // never leaves its loop and so runs none of the test's code.
    std::this_thread::sleep_for(std::chrono::microseconds(700 * round));
    ::kill(writer, SIGKILL);
    ::waitpid(writer, nullptr, 0);
    ASSERT_THAT(loaded(), StartsWith("tick "));
  }
}

TEST_F(Store, ListsEachSlotOnceAndNewestFirst) {
  value_of(write(1));
  value_of(write(100));
  const SessionStore newer = SessionStore::create(root.path());
  // The save still names slot "a", so the store has to write its own slot ID. Otherwise listing
  // would fail as it does for copy.json below.
  value_of(newer.write(save));
  for (const char* other : {"b.json.tmp", "b.json.lock", "B.JSON"}) kit::write_text(root / other, "");

  const std::vector<SaveGameSummary> rows = value_of(SessionStore::list(root.path()));
  ASSERT_EQ(rows.size(), 2u);
  EXPECT_THAT(rows[0].slot_id, testing::MatchesRegex("[0-9]{8}-[0-9]{6}-[0-9]{9}"));
  // 100 ticks make 2 seconds, at 0.02 seconds each.
  EXPECT_EQ(rows[1].simulated_seconds, 2u);

  std::filesystem::copy_file(store.path(), root / "copy.json");
  EXPECT_THAT(outcome_of(SessionStore::list(root.path())),
              StartsWith(R"(save slot "copy" is corrupt: primary save is invalid: save declares)"));
  kit::write_text(root / "a copy.json", "");
  EXPECT_EQ(outcome_of(SessionStore::list(root.path())), "invalid save slot id");
}

TEST(SaveWriter, WritesOnlyTheNewestAutosaveAndReportsFailuresOnce) {
  std::vector<std::uint64_t> written;
  std::counting_semaphore<> started(0), may_end(0);
  auto writer = value_of(PersistenceWorker::spawn([&](const SessionSave& save) -> Result<> {
    started.release();
    may_end.acquire();
    written.push_back(save.tick);
    ensure(save.tick != 4, "out of memory");
    if (save.tick == 1) return failure("disk full");
    return {};
  }));

  value_of(writer->submit_autosave({.tick = 1}));
  // Waits until tick 1 is being written, so that 2 and 3 both arrive while the writer is busy and
  // 3 replaces 2. The four permits below are for ticks 1, 3, 4 and 5.
  started.acquire();
  value_of(writer->submit_autosave({.tick = 2}));
  value_of(writer->submit_autosave({.tick = 3}));
  may_end.release(4);
  // Once the second write has started, the first has ended and its error can be taken.
  started.acquire();
  EXPECT_EQ(writer->take_autosave_error(), "disk full");
  EXPECT_EQ(writer->take_autosave_error(), std::nullopt);

  EXPECT_EQ(outcome_of(writer->save({.tick = 4})), "save writer thread panicked: out of memory");
  EXPECT_EQ(outcome_of(writer->finish({.tick = 5})), "ok");
  EXPECT_EQ(outcome_of(writer->submit_autosave({})), "save writer is stopping");
  EXPECT_THAT(written, ElementsAre(1, 3, 4, 5));
}

TEST(SaveWriter, WritesQueuedSavesInTurnAndAllOfThemBeforeTheFinalOne) {
  std::vector<std::uint64_t> written;
  std::counting_semaphore<> may_write(0);
  auto writer = value_of(PersistenceWorker::spawn([&](const SessionSave& save) -> Result<> {
    may_write.acquire();
    written.push_back(save.tick);
    return {};
  }));

  std::future<Result<>> first = value_of(writer->queue_save({.tick = 1}));
  value_of(writer->submit_autosave({.tick = 2}));
  std::future<Result<>> second = value_of(writer->queue_save({.tick = 3}));
  // No permit has been given yet, so the future cannot be ready: queue_save returns without
  // waiting for the write.
  EXPECT_EQ(first.wait_for(std::chrono::milliseconds(50)), std::future_status::timeout);
  may_write.release(3);
  EXPECT_EQ(outcome_of(writer->finish({.tick = 4})), "ok");
  EXPECT_EQ(outcome_of(first.get()), "ok");
  EXPECT_EQ(outcome_of(second.get()), "ok");
  // Queued saves keep their order and go ahead of the waiting autosave, which the final save makes
  // needless.
  EXPECT_THAT(written, ElementsAre(1, 3, 4));
  EXPECT_EQ(outcome_of(writer->queue_save({})), "save writer is stopping");
}

}  // namespace
}  // namespace game::server::persistence
