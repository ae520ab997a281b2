/*
 * Builds the transport registry in stages, each feeding the next. Settlements are sorted by id,
 * and the candidates and the chosen network refer to them by their index in that list, so it must
 * not change in between. The chosen links are then laid out in parallel and sorted, and nodes and
 * crossings are derived from the finished links.
 */
#include "worldgen/transport/compile.hpp"

#include <algorithm>

#include "support/log.hpp"
#include "support/pool.hpp"
#include "support/stopwatch.hpp"
#include "worldgen/hashing.hpp"
#include "worldgen/transport/crossings.hpp"
#include "worldgen/transport/links.hpp"
#include "worldgen/transport/selection.hpp"

namespace engine::worldgen::transport {
namespace {

constexpr Logger logger("engine::worldgen::transport::compile");

constexpr std::uint64_t node_salt = 0x4E4F4445;  // "NODE"

// The result points into the registry, which has to outlive it.
std::vector<const PlanetSettlementRecord*> sorted_by_id(const PlanetSettlementRegistry& registry) {
  std::vector<const PlanetSettlementRecord*> settlements;
  for (const PlanetSettlementRecord& settlement : registry.settlements()) settlements.push_back(&settlement);
  std::ranges::stable_sort(settlements, {}, &PlanetSettlementRecord::id);
  return settlements;
}

// A settlement with no link at all also counts as a terminal.
PlanetTransportNodeKind node_kind(std::size_t link_count) {
  if (link_count <= 1) return PlanetTransportNodeKind::Terminal;
  return link_count == 2 ? PlanetTransportNodeKind::Through : PlanetTransportNodeKind::Hub;
}

std::vector<PlanetTransportNode> compile_nodes(std::uint64_t seed, SettlementList settlements,
                                               std::span<const PlanetTransportLink> links) {
  std::unordered_map<PlanetSettlementId, std::vector<PlanetTransportLinkId>> links_at;
  for (const PlanetTransportLink& link : links) {
    // Ids are appended in the order of the links, so each node lists its links by ascending id as
    // long as the caller has sorted them.
    links_at[link.settlement_a].push_back(link.id);
    links_at[link.settlement_b].push_back(link.id);
  }

  std::vector<PlanetTransportNode> nodes;
  for (const PlanetSettlementRecord* settlement : settlements) {
    // The lookup adds an empty list for a settlement that no link reaches, so it still gets a
    // node.
    const std::vector<PlanetTransportLinkId>& link_ids = links_at[settlement->id];
    // The id is made from the seed and the settlement alone, so it stays the same whatever links
    // the node has.
    nodes.push_back({.link_ids = link_ids,
                     .id = mix64(seed ^ settlement->id.value ^ node_salt),
                     .settlement_id = settlement->id,
                     .position = settlement->position,
                     .kind = node_kind(link_ids.size())});
  }
  return nodes;
}

}  // namespace

PlanetTransportRegistry compile_planet_transport(const PlanetSettlementRegistry& settlements,
                                                 const PlanetCountryRegistry& countries) {
  const std::uint64_t seed = settlements.seed();
  const std::vector<const PlanetSettlementRecord*> by_id = sorted_by_id(settlements);
  // A link needs two settlements, so with fewer the registry holds at most one node and no links
  // or crossings.
  if (by_id.size() < 2) return {.nodes = compile_nodes(seed, by_id, {}), .seed = seed};

  Stopwatch stage;
  // Puts a new stopwatch in place and reads the old one, so each lap starts where the last one
  // ended.
  const auto lap_s = [&] { return std::exchange(stage, {}).elapsed_s(); };

  const std::vector<Candidate> candidates = sparse_candidates(by_id);
  logger.info("world transport: selected {} sparse candidates in {:.3f}s", candidates.size(), lap_s());

  const std::vector<Candidate> network = select_network(by_id, candidates);
  logger.info("world transport: selected {} network links in {:.3f}s", network.size(), lap_s());

  std::vector<PlanetTransportLink> links = pool::map(network.size(), [&](std::size_t index) {
    const Candidate& chosen = network[index];
    return realize_link({*by_id[chosen.a], *by_id[chosen.b], chosen.demand}, settlements, countries);
  });
  // Has to come before the nodes and crossings, which both take the links in this order.
  std::ranges::stable_sort(links, {}, &PlanetTransportLink::id);
  logger.info("world transport: compiled link corridors in {:.3f}s", lap_s());

  std::vector<PlanetTransportNode> nodes = compile_nodes(seed, by_id, links);
  logger.info("world transport: compiled nodes in {:.3f}s", lap_s());

  std::vector<PlanetTransportCrossing> crossings = explicit_crossings(seed, links);
  logger.info("world transport: classified {} crossings in {:.3f}s", crossings.size(), lap_s());
  return {std::move(nodes), std::move(links), std::move(crossings), seed};
}

}  // namespace engine::worldgen::transport
