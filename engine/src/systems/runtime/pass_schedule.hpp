#pragma once

#include <cstdint>
#include <functional>
#include <optional>
#include <queue>
#include <vector>

namespace engine::systems {

/// The order of going over a list again and again until all on it have run or wait in vain, without the turns in which
/// a waiting one would only find its networks still empty. A chain laid against the order of the list would otherwise
/// cost a whole pass for each link.
class PassSchedule {
 public:
  /// Begins the first pass, and forgets whatever went before.
  void start(std::size_t component_count, std::size_t network_count);

  /// Whose turn it is; none when there are no more.
  std::optional<std::uint32_t> next();

  /// The component whose turn it is wants another once this network has been filled.
  void wait_for(std::uint32_t network);

  /// The component whose turn it is has left something in this network.
  void filled(std::uint32_t network);

 private:
  struct Turn {
    std::uint32_t pass = 0;
    std::uint32_t component = 0;

    auto operator<=>(const Turn&) const = default;
  };

  Turn now_;
  std::priority_queue<Turn, std::vector<Turn>, std::greater<>> turns_;
  std::vector<bool> is_waiting_;                     ///< by component
  std::vector<std::vector<std::uint32_t>> waiters_;  ///< by network
};

}  // namespace engine::systems
