/*
 * Keeps the nodes and edges of a city's street drawing and picks the node where a new street
 * should join. Nodes are looked up by id, so asking for the same id twice leads to one node, and
 * edges store the indices that this returns. Such an index holds as long as nodes are only
 * appended.
 */
#include "worldgen/city/street_graph.hpp"

#include <algorithm>

namespace engine::worldgen {
namespace {

using enum CityStreetNodeKind;

/// Each street that a node already has counts against it as much as 12 m of distance.
constexpr float busy_penalty_m2 = 144.0f;
constexpr float inner_share = 0.25f;

}  // namespace

// Rank is the place in the list. Equal kinds do not outrank each other, so the one already there
// stays, and a kind left out of the list would rank above all in it.
bool outranks(CityStreetNodeKind kind, CityStreetNodeKind other) {
  constexpr CityStreetNodeKind ascending[] = {Street, Junction, FacilityAccess, Gateway};
  return std::ranges::find(ascending, kind) > std::ranges::find(ascending, other);
}

std::size_t CityStreetGraph::ensure_node(std::string id, const glm::vec2& position, CityStreetNodeKind kind) {
  const std::size_t index = std::ranges::find(nodes, id, &CityStreetNode::id) - nodes.begin();
  // The index was the old size, so it points at the new node once that is added.
  if (index == nodes.size()) nodes.push_back({std::move(id), position, kind});
  if (outranks(kind, nodes[index].kind)) nodes[index].kind = kind;
  return index;
}

bool CityStreetGraph::add_edge(std::string id, std::size_t from, std::size_t to) {
  ensure(from < nodes.size() && to < nodes.size(), "a street joins nodes of its graph");
  if (!are_apart(nodes[from].position, nodes[to].position)) return false;
  edges.push_back({std::move(id), from, to});
  return true;
}

std::vector<std::size_t> CityStreetGraph::degrees() const {
  std::vector<std::size_t> counts(nodes.size());
  for (const CityStreetEdge& edge : edges) {
    ++counts[edge.from];
    ++counts[edge.to];
  }
  return counts;
}

std::optional<std::size_t> CityStreetGraph::attachment_node(const glm::vec2& point, float length_m, float width_m,
                                                            bool outer_only) const {
  const std::vector<std::size_t> degree = degrees();
  const glm::vec2 half_size = glm::max(glm::vec2(width_m, length_m) / 2.0f, 1.0f);
  const auto is_eligible = [&](std::size_t index) {
    const CityStreetNode& node = nodes[index];
    // Gateways and facility accesses are end points, so new streets are led to the city's own
    // streets instead.
    if (node.kind == Gateway || node.kind == FacilityAccess || degree[index] >= most_streets_at_node) return false;
    const glm::vec2 shares = glm::abs(node.position) / half_size;
    // The larger share decides: a node far out on one axis is enough, even if it is central on the
    // other.
    return !outer_only || std::max(shares.x, shares.y) >= inner_share;
  };
  const auto rank = [&](std::size_t index) {
    const glm::vec2 offset = nodes[index].position - point;
    // A node 20 m away with one street scores 144 + 400 = 544, and loses to one 10 m away with
    // three streets, at 432 + 100 = 532. Equal scores are settled by id.
    const float score = busy_penalty_m2 * static_cast<float>(degree[index]) + squared(offset.x) + squared(offset.y);
    return std::pair<int, std::string_view>(total_order_key(score), nodes[index].id);
  };

  std::optional<std::size_t> best;
  for (std::size_t index = 0; index < nodes.size(); ++index) {
    if (is_eligible(index) && (!best || rank(index) < rank(*best))) best = index;
  }
  // Empty when no node is eligible, which callers must check.
  return best;
}

}  // namespace engine::worldgen
