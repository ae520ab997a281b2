/*
 * Runs waiting commands in turns among the peers and charges each one to its peer's credit. Credit
 * rises every tick up to a cap. When a peer leaves with less than the cap, its credit moves to
 * debts_, goes on rising there, and is handed back if the account returns.
 */
#include "server/commands/scheduler.hpp"

#include <algorithm>

#include "network/frames.hpp"

namespace game::server {
namespace {

constexpr std::size_t max_waiting_bytes_per_peer = 4 * network::max_frame_size;

void earn(Work& credit) {
  credit = std::min(credit + CommandScheduler::work_per_tick, CommandScheduler::max_saved_work);
}

}  // namespace

void CommandScheduler::add_peer(network::PeerId peer, std::string account_subject) {
  // Extracting removes the entry, so the debt then lives in the queue alone.
  const auto owed = debts_.extract(account_subject);
  queues_[peer] = {.account_subject = std::move(account_subject), .credit = owed ? owed.mapped() : max_saved_work};
}

bool CommandScheduler::enqueue(network::ReceivedClientCommand received) {
  Queue& queue = queues_[received.peer_id];
  if (queue.commands.size() == max_waiting_per_peer) return false;
  if (queue.bytes + received.wire_size > max_waiting_bytes_per_peer) return false;
  queue.bytes += received.wire_size;
  queue.commands.push_back(std::move(received));
  return true;
}

void CommandScheduler::remove_peer(network::PeerId peer) {
  auto left = queues_.extract(peer);
  if (!left || left.mapped().credit >= max_saved_work) return;
  std::string& account = left.mapped().account_subject;
  const Work credit = left.mapped().credit;

  // The account may already be back on a newer connection.
  bool is_back = false;
  for (auto& [other, queue] : queues_) {
    if (queue.account_subject != account) continue;
    // The lower credit counts, not the sum: 3000 here and 100 on the old connection leave 100.
    queue.credit = std::min(queue.credit, credit);
    is_back = true;
  }
  if (is_back) return;

  if (debts_.size() == max_accounts_in_debt && !debts_.contains(account)) {
    const auto least_owed = std::ranges::max_element(debts_, {}, [](const auto& debt) { return debt.second; });
    // When the list is full, the entry with the most credit gives way, but only to an account with
    // less.
    if (least_owed->second <= credit) return;
    debts_.erase(least_owed);
  }
  Work& owed = debts_.try_emplace(std::move(account), credit).first->second;
  owed = std::min(owed, credit);
}

void CommandScheduler::run(FunctionRef<Work(network::ReceivedClientCommand)> execute) {
  for (auto& [peer, queue] : queues_) earn(queue.credit);
  for (auto debt = debts_.begin(); debt != debts_.end();) {
    earn(debt->second);
    debt = debt->second == max_saved_work ? debts_.erase(debt) : std::next(debt);
  }

  // The turns go on from where the last tick's ended.
  auto next = queues_.upper_bound(last_served_);
  std::size_t executed = 0;
  // Two peers get at most 32 turns, 16 each; with twenty, the limit of 128 commands ends the loop
  // first.
  for (std::size_t turn = 0; turn < max_per_peer_per_tick * queues_.size() && executed < max_per_tick; ++turn) {
    if (next == queues_.end()) next = queues_.begin();
    auto& [peer, queue] = *next++;
    // Any credit above zero is enough to start, so heavy work can take it far below. Work of 160
    // from a small frame, begun on a credit of 1, leaves 1 - 1 - 160 = -160. After ten ticks that
    // is 0, which still waits, and the eleventh lets the peer go on.
    if (queue.commands.empty() || queue.credit <= 0) continue;

    network::ReceivedClientCommand received = std::move(queue.commands.front());
    queue.commands.pop_front();
    queue.bytes -= received.wire_size;
    queue.credit -= 1 + work_for_bytes(received.wire_size);
    queue.credit -= execute(std::move(received));
    last_served_ = peer;
    ++executed;
  }
}

}  // namespace game::server
