/*
 * Limits how often menu saves start and pairs each unfinished one with its leavers. While take_due
 * returns nobody, the leavers stay in `waiting_` for a later tick.
 */
#include "server/menu_saves.hpp"

#include <algorithm>
#include <utility>

namespace game::server {

std::set<network::PeerId> MenuSaves::take_due(std::uint64_t tick) {
  if (waiting_.empty() || unwritten_.size() >= most_unwritten) return {};
  // Three saves at tick 1000 move paid_off_at_ from 0 to 1600, 2200 and 2800; as 2800 exceeds 1000
  // + 1200, a fourth waits until tick 1600.
  if (paid_off_at_ > tick + (saves_in_a_row - 1) * spacing_ticks) return {};
  paid_off_at_ = std::max(paid_off_at_, tick) + spacing_ticks;
  return std::exchange(waiting_, {});
}

void MenuSaves::handed_over(std::set<network::PeerId> leavers, std::future<Result<>> outcome) {
  unwritten_.push_back({std::move(leavers), std::move(outcome)});
}

std::vector<MenuSaves::Written> MenuSaves::take_written() {
  std::vector<Written> written;
  // The writer keeps the order, so a save still being written holds back none that is done.
  while (!unwritten_.empty() &&
         unwritten_.front().outcome.wait_for(std::chrono::seconds(0)) == std::future_status::ready) {
    written.push_back({std::move(unwritten_.front().leavers), unwritten_.front().outcome.get()});
    unwritten_.pop_front();
  }
  return written;
}

}  // namespace game::server
