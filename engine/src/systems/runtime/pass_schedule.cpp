/*
 * Turns come out of a min-heap ordered by pass, then by place in the list; a component that waits
 * stays out of the heap until a network it waits for is filled.
 */
#include "systems/runtime/pass_schedule.hpp"

namespace engine::systems {

void PassSchedule::start(std::size_t component_count, std::size_t network_count) {
  while (!turns_.empty()) turns_.pop();
  for (std::uint32_t component = 0; component < component_count; ++component) turns_.push({0, component});
  is_waiting_.assign(component_count, false);
  if (waiters_.size() < network_count) waiters_.resize(network_count);
  for (std::size_t network = 0; network < network_count; ++network) waiters_[network].clear();
}

std::optional<std::uint32_t> PassSchedule::next() {
  if (turns_.empty()) return std::nullopt;
  now_ = turns_.top();
  turns_.pop();
  return now_.component;
}

void PassSchedule::wait_for(std::uint32_t network) {
  is_waiting_[now_.component] = true;
  waiters_[network].push_back(now_.component);
}

void PassSchedule::filled(std::uint32_t network) {
  for (const std::uint32_t waiter : waiters_[network]) {
    // With component 2 filling a network in pass 0, waiter 5 still runs in pass 0 and waiter 1 in
    // pass 1.
    if (is_waiting_[waiter]) turns_.push({waiter > now_.component ? now_.pass : now_.pass + 1, waiter});
    is_waiting_[waiter] = false;
  }
  waiters_[network].clear();
}

}  // namespace engine::systems
