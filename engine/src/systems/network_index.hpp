#pragma once

#include <string>
#include <string_view>
#include <utility>
#include <vector>

#include "systems/state.hpp"

namespace engine::systems {

/// The port through which wheels, propulsors and generators take shaft power.
inline constexpr std::string_view driven_shaft_port = "mechanical input";

/// Which pipe network each transport port opens onto.
class NetworkIndex {
 public:
  NetworkIndex() = default;
  explicit NetworkIndex(const std::vector<PipeNetworkRuntime>& networks);

  NetworkSlot find(const parts::Cell& block, std::string_view port) const;

 private:
  parts::CellMap<std::vector<std::pair<std::string, std::uint32_t>>> ports_by_block_;
};

}  // namespace engine::systems
