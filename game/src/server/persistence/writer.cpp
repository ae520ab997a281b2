/*
 * Runs saves one after another on a thread of its own. Callers put documents into a queue or into
 * the single autosave slot under the mutex, and the condition variable wakes the thread. An
 * explicit save clears the waiting autosave and goes ahead of a later one, so documents are
 * written in the order they came.
 */
#include "server/persistence/writer.hpp"

#include "support/platform/threads.hpp"

namespace game::server::persistence {

Result<std::unique_ptr<PersistenceWorker>> PersistenceWorker::spawn(Write write) {
  std::unique_ptr<PersistenceWorker> worker(new PersistenceWorker(std::move(write)));
  // The thread keeps a plain reference to the worker, which is on the heap and stays put when its
  // pointer is moved. Stopping goes through stopping_, not the token.
  const auto run = [&self = *worker](std::stop_token) { self.run(); };
  worker->thread_ = QM_TRY(with_context("could not start save writer", platform::start_thread("qm-save-writer", run)));
  return worker;
}

// The member thread_ is declared last, so its destructor joins first, while the mutex and queue
// still exist.
PersistenceWorker::~PersistenceWorker() { stop(); }

Result<std::future<Result<>>> PersistenceWorker::queue_save(SessionSave document) {
  std::unique_lock lock(mutex_);
  if (stopping_) return failure("save writer is stopping");
  autosave_.reset();
  std::future<Result<>> outcome = queue_.emplace_back(std::move(document)).outcome.get_future();
  lock.unlock();
  has_work_.notify_one();
  return outcome;
}

Result<> PersistenceWorker::save(SessionSave document) { return QM_TRY(queue_save(std::move(document))).get(); }

Result<> PersistenceWorker::submit_autosave(SessionSave document) {
  const std::scoped_lock lock(mutex_);
  if (stopping_) return failure("save writer is stopping");
  autosave_ = std::move(document);
  has_work_.notify_one();
  return {};
}

std::optional<std::string> PersistenceWorker::take_autosave_error() {
  const std::scoped_lock lock(mutex_);
  return std::exchange(last_autosave_error_, std::nullopt);
}

Result<> PersistenceWorker::finish(SessionSave document) {
  const Result<> outcome = save(std::move(document));
  stop();
  return outcome;
}

void PersistenceWorker::stop() {
  const std::scoped_lock lock(mutex_);
  stopping_ = true;
  has_work_.notify_one();
}

void PersistenceWorker::run() {
  while (true) {
    std::unique_lock lock(mutex_);
    has_work_.wait(lock, [this] { return !queue_.empty() || autosave_ || stopping_; });
    if (!queue_.empty()) {
      ExplicitSave job = std::move(queue_.front());
      queue_.pop_front();
      // The mutex is free during the slow write, so callers can hand over more.
      lock.unlock();
      job.outcome.set_value(write(std::move(job.document)));
    } else if (autosave_) {
      SessionSave document = *std::exchange(autosave_, std::nullopt);
      lock.unlock();
      const Result<> outcome = write(std::move(document));
      lock.lock();
      if (!outcome) last_autosave_error_ = outcome.error();
    } else {
      // Reached only when stopping with nothing pending, so accepted work is written first.
      return;
    }
  }
}

/// Running out of memory in one save must not cost the saves after it, nor leave the tick waiting for ever.
Result<> PersistenceWorker::write(SessionSave document) const try {
  return write_(std::move(document));
} catch (const std::exception& error) {
  return failure("save writer thread panicked: {}", error.what());
}

}  // namespace game::server::persistence
