#pragma once

#include <memory>

#include "server/persistence/store.hpp"
#include "server/persistence/writer.hpp"

namespace game::server {

/// The slot that a running server holds. The writer ends before the lock is let go.
struct SaveSlot {
  persistence::SessionStore store;
  platform::Descriptor lock;
  std::unique_ptr<persistence::PersistenceWorker> writer;
};

}  // namespace game::server
