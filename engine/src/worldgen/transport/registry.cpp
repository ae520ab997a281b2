/*
 * Finds nodes by settlement id and links by their own id. Both use binary search, so the vectors
 * must stay sorted by those ids; an unknown id gives null.
 */
#include "worldgen/transport/registry.hpp"

#include <algorithm>

namespace engine::worldgen {

const PlanetTransportNode* PlanetTransportRegistry::node(PlanetSettlementId id) const {
  const auto found = std::ranges::lower_bound(nodes, id, {}, &PlanetTransportNode::settlement_id);
  return found != nodes.end() && found->settlement_id == id ? &*found : nullptr;
}

const PlanetTransportLink* PlanetTransportRegistry::link(PlanetTransportLinkId id) const {
  const auto found = std::ranges::lower_bound(links, id, {}, &PlanetTransportLink::id);
  return found != links.end() && found->id == id ? &*found : nullptr;
}

}  // namespace engine::worldgen
