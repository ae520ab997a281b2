#pragma once

#include <cstdint>
#include <deque>
#include <future>
#include <set>
#include <utility>
#include <vector>

#include "network/server_handle.hpp"
#include "server/persistence/engine_names.hpp"

namespace game::server {

/// Decides when the players who have left to the menu get their save, and whom to tell once it is written. Each save
/// copies the whole world in the tick and keeps the writer busy for a while, so after a few in quick succession the
/// next has to wait, and then serves everyone who has left meanwhile.
class MenuSaves {
 public:
  static constexpr std::uint64_t saves_in_a_row = 3;
  static constexpr std::uint64_t spacing_ticks = 600;

  /// No more saves than may come in a row wait to be written. Leavers who outrun a slow disk wait here instead, and
  /// are served by the first save that finds room.
  static constexpr std::size_t most_unwritten = saves_in_a_row;

  struct Written {
    std::set<network::PeerId> leavers;
    Result<> outcome;
  };

  void request(network::PeerId leaver) { waiting_.insert(leaver); }

  /// Those to save for in this tick; nobody if there is to be no save.
  std::set<network::PeerId> take_due(std::uint64_t tick);

  /// Their save is on its way to the disk, and `outcome` will say how it went.
  void handed_over(std::set<network::PeerId> leavers, std::future<Result<>> outcome);

  /// The saves written, or failed, since the last call, oldest first.
  std::vector<Written> take_written();

  /// Those who still wait for a save to be made for them, and no longer do.
  std::set<network::PeerId> take_waiting() { return std::exchange(waiting_, {}); }

 private:
  struct Unwritten {
    std::set<network::PeerId> leavers;
    std::future<Result<>> outcome;
  };

  std::set<network::PeerId> waiting_;
  std::deque<Unwritten> unwritten_;  ///< in the order the writer takes them
  std::uint64_t paid_off_at_ = 0;    ///< the tick by which the saves so far will have had their spacing
};

}  // namespace game::server
