#include "server/commands/scheduler.hpp"

#include <algorithm>

#include "network/frames.hpp"

namespace game::server {
namespace {

constexpr std::size_t max_waiting_bytes_per_peer = 4 * network::max_frame_size;

}  // namespace

bool CommandScheduler::enqueue(network::ReceivedClientCommand received) {
  const auto [entry, is_new] = queues_.try_emplace(received.peer_id);
  Queue& queue = entry->second;
  if (is_new) queue.credit = opening_credit_;
  if (queue.commands.size() == max_waiting_per_peer) return false;
  if (queue.bytes + received.wire_size > max_waiting_bytes_per_peer) return false;
  queue.bytes += received.wire_size;
  queue.commands.push_back(std::move(received));
  return true;
}

void CommandScheduler::remove_peer(network::PeerId peer) {
  if (const auto left = queues_.extract(peer)) opening_credit_ = std::min(opening_credit_, left.mapped().credit);
}

void CommandScheduler::run(FunctionRef<Work(network::ReceivedClientCommand)> execute) {
  const auto earn = [](Work& credit) { credit = std::min(credit + work_per_tick, max_saved_work); };
  earn(opening_credit_);
  for (auto& [peer, queue] : queues_) earn(queue.credit);

  // The turns go on from where the last tick's ended.
  auto next = queues_.upper_bound(last_served_);
  std::size_t executed = 0;
  for (std::size_t turn = 0; turn < max_per_peer_per_tick * queues_.size() && executed < max_per_tick; ++turn) {
    if (next == queues_.end()) next = queues_.begin();
    auto& [peer, queue] = *next++;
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
