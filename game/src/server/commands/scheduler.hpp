#pragma once

#include <cstdint>
#include <deque>
#include <map>
#include <string>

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

  /// How many accounts that have left in debt are remembered at most. The least indebted are forgotten first.
  static constexpr std::size_t max_accounts_in_debt = 4096;

  /// A newcomer starts with full credit, unless its account left in debt, which it then takes over: reconnecting does
  /// not wipe out a debt, and one newcomer's debt is nobody else's.
  void add_peer(network::PeerId peer, std::string account_subject);

  /// False if the peer has too much waiting already.
  bool enqueue(network::ReceivedClientCommand received);

  /// The account keeps what the peer owed until the ticks have made up for it.
  void remove_peer(network::PeerId peer);

  std::size_t accounts_in_debt() const { return debts_.size(); }

  /// Runs one tick's commands. `execute` returns the work that one took beyond the handling of its frame.
  void run(FunctionRef<Work(network::ReceivedClientCommand)> execute);

 private:
  struct Queue {
    std::string account_subject;
    std::deque<network::ReceivedClientCommand> commands;
    std::size_t bytes = 0;
    Work credit = max_saved_work;
  };

  std::map<network::PeerId, Queue> queues_;
  network::PeerId last_served_ = 0;

  /// The credit of accounts that left with less than full credit. It goes on earning like a peer's.
  std::map<std::string, Work> debts_;
};

}  // namespace game::server
