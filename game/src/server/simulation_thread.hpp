#pragma once

#include <atomic>
#include <cstdint>
#include <memory>
#include <thread>

#include "network/server_handle.hpp"
#include "server/config.hpp"

namespace game::server {

/// The thread that owns the game. Others learn from it only whether it runs and how many are playing.
class SimulationThread {
 public:
  bool is_running() const { return !shared_->ended; }
  std::uint16_t players_in_game() const { return shared_->players_in_game; }

  /// Waits for the final save. Fails if that was not written, or with whatever had stopped the thread before.
  Result<> stop();

 private:
  friend Result<SimulationThread> spawn_with_config(ServerConfig config, engine::network::ServerHandle& handle);

  struct Shared {
    std::atomic<bool> ended = false;
    std::atomic<std::uint16_t> players_in_game = 0;
    Result<> outcome;  ///< read only after the join
  };

  std::unique_ptr<Shared> shared_ = std::make_unique<Shared>();
  std::jthread thread_;
};

/// Opens or makes the world on a new thread, which then ticks 50 times a second. `handle` must outlive it.
Result<SimulationThread> spawn_with_config(ServerConfig config, engine::network::ServerHandle& handle);

}  // namespace game::server
