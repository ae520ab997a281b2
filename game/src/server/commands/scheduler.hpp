#pragma once

#include <cstdint>
#include <deque>
#include <map>

#include "network/server_handle.hpp"
#include "server/persistence/engine_names.hpp"
#include "support/functional.hpp"

namespace game::server {

/// How much of the tick a command used. An ordinary one is 1, and a millisecond is about 8.
using Work = std::int64_t;

/// The work of handling that much JSON.
constexpr Work work_for_bytes(std::size_t size) { return static_cast<Work>(size / 4096); }

/// Shares the command phase among the peers. They take turns, and one who has asked for heavy work then waits until the
/// ticks have made up for it, so that nobody can slow the game down for the others.
class CommandScheduler {
 public:
  static constexpr std::size_t max_waiting_per_peer = 64;
  static constexpr std::size_t max_per_tick = 128;
  static constexpr std::size_t max_per_peer_per_tick = 16;

  /// What a peer earns each tick, and how much of that it can save up.
  static constexpr Work work_per_tick = 16;
  static constexpr Work max_saved_work = 4000;

  /// False if the peer has too much waiting already.
  bool enqueue(network::ReceivedClientCommand received);

  void remove_peer(network::PeerId peer);

  /// Runs one tick's commands. `execute` returns the work that one took beyond the handling of its frame.
  void run(FunctionRef<Work(network::ReceivedClientCommand)> execute);

 private:
  struct Queue {
    std::deque<network::ReceivedClientCommand> commands;
    std::size_t bytes = 0;
    Work credit = 0;
  };

  std::map<network::PeerId, Queue> queues_;
  network::PeerId last_served_ = 0;

  /// A newcomer starts with no more than a peer who has just left had, or reconnecting would wipe out any debt.
  Work opening_credit_ = max_saved_work;
};

}  // namespace game::server
