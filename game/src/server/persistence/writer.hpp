#pragma once

#include <condition_variable>
#include <deque>
#include <functional>
#include <future>
#include <memory>
#include <mutex>
#include <optional>
#include <string>
#include <thread>

#include "server/persistence/model.hpp"

namespace game::server::persistence {

/// The thread that writes every save, one at a time, so that the tick only has to capture them. Whatever it has been
/// handed is written before it goes.
class PersistenceWorker {
 public:
  using Write = std::function<Result<>(SessionSave)>;

  static Result<std::unique_ptr<PersistenceWorker>> spawn(Write write);
  ~PersistenceWorker();

  /// Queues the document behind every save handed over before it, and makes any waiting autosave needless. The future
  /// tells how the write went. Each document is a copy of the whole world, so callers keep the queue short.
  Result<std::future<Result<>>> queue_save(SessionSave document);

  /// Like `queue_save`, and waits until the document is written.
  Result<> save(SessionSave document);

  /// Takes the place of any autosave that still waits, so a slow disk builds no backlog.
  Result<> submit_autosave(SessionSave document);

  /// Why the latest failed autosave failed, once.
  std::optional<std::string> take_autosave_error();

  /// Like `save`, after which nothing more is accepted.
  Result<> finish(SessionSave document);

 private:
  struct ExplicitSave {
    SessionSave document;
    std::promise<Result<>> outcome;
  };

  explicit PersistenceWorker(Write write) : write_(std::move(write)) {}

  void run();
  Result<> write(SessionSave document) const;
  void stop();

  Write write_;
  std::mutex mutex_;
  std::condition_variable has_work_;
  std::deque<ExplicitSave> queue_;
  std::optional<SessionSave> autosave_;
  std::optional<std::string> last_autosave_error_;
  bool stopping_ = false;
  std::jthread thread_;
};

}  // namespace game::server::persistence
