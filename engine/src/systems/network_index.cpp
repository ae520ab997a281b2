/*
 * Lists port names with network positions under each block, so a lookup hashes or searches for the
 * block once and then compares a few names.
 */
#include "systems/network_index.hpp"

namespace engine::systems {

NetworkIndex::NetworkIndex(const std::vector<PipeNetworkRuntime>& networks) {
  for (std::uint32_t index = 0; index < networks.size(); ++index) {
    for (const parts::TransportPort& port : networks[index].network.ports) {
      ports_by_block_[port.block].emplace_back(port.name, index);
    }
  }
}

NetworkSlot NetworkIndex::find(const parts::Cell& block, std::string_view port) const {
  if (const auto* ports = find_value(ports_by_block_, block)) {
    for (const auto& [name, network] : *ports) {
      // Where a block repeats a port name, the lowest network position wins.
      if (name == port) return network;
    }
  }
  return std::nullopt;
}

}  // namespace engine::systems
