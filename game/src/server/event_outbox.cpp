/*
 * Tries an event at once if nothing waits for its peer, and otherwise puts it at the back of that
 * peer's queue, which resend_waiting empties from the front. Peers are known from add_peer on; an
 * event for an unknown one is discarded.
 */
#include "server/event_outbox.hpp"

#include "support/functional.hpp"
#include "support/log.hpp"

namespace game::server {
namespace {

constexpr Logger logger("game::server");

}  // namespace

bool EventOutbox::hand_over(network::PeerId peer, network::ServerEvent& event) const {
  // Statuses other than QueueFull count as handed over, so such an event is not tried again.
  return handle_->try_send_to(peer, event) != network::TransportSendStatus::QueueFull;
}

void EventOutbox::send(network::PeerId peer, network::ServerEvent event) {
  std::deque<network::ServerEvent>* const queue = find_value(waiting_, peer);
  if (!queue || (queue->empty() && hand_over(peer, event))) return;
  if (queue->size() < retry_capacity) return queue->push_back(std::move(event));
  if (dropping_.insert(peer).second) logger.warn("dropping reliable event for peer {}", peer);
}

void EventOutbox::broadcast(const network::ServerEvent& event) {
  for (const auto& [peer, queue] : waiting_) send(peer, event);
}

void EventOutbox::resend_waiting() {
  for (auto& [peer, queue] : waiting_) {
    while (!queue.empty() && hand_over(peer, queue.front())) queue.pop_front();
    if (queue.size() < retry_capacity) dropping_.erase(peer);
  }
}

}  // namespace game::server
