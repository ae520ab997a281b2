#pragma once

#include <algorithm>
#include <cstdint>
#include <set>
#include <utility>

#include "network/server_handle.hpp"
#include "server/persistence/engine_names.hpp"

namespace game::server {

/// Decides when the players who have left to the menu get their save. Such a save holds the whole tick, so after a few
/// in quick succession the next has to wait, and then serves everyone who has left meanwhile.
class MenuSaves {
 public:
  static constexpr std::uint64_t saves_in_a_row = 3;
  static constexpr std::uint64_t spacing_ticks = 600;

  void request(network::PeerId leaver) { waiting_.insert(leaver); }

  /// Those to save for in this tick; nobody if there is to be no save.
  std::set<network::PeerId> take_due(std::uint64_t tick) {
    if (waiting_.empty() || paid_off_at_ > tick + (saves_in_a_row - 1) * spacing_ticks) return {};
    paid_off_at_ = std::max(paid_off_at_, tick) + spacing_ticks;
    return std::exchange(waiting_, {});
  }

 private:
  std::set<network::PeerId> waiting_;
  std::uint64_t paid_off_at_ = 0;  ///< the tick by which the saves so far will have had their spacing
};

}  // namespace game::server
