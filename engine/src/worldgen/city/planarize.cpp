/*
 * Turns a drawing of streets that may cross or overlap into a network whose streets meet at shared
 * nodes. Each pass merges close nodes, cuts streets where they touch, removes doubles and then
 * links separate parts, and it repeats as long as a link was added. Edges refer to nodes by index:
 * merging renumbers them, while the later steps only append nodes, so indices gathered while
 * cutting stay valid. Positions along a street are kept as shares from 0 at its start to 1 at its
 * end.
 */
#include <algorithm>
#include <set>

#include "roads/convex_hull.hpp"
#include "support/disjoint_set.hpp"
#include "worldgen/city/plan.hpp"
#include "worldgen/city/street_graph.hpp"

namespace engine::worldgen {
namespace {

using roads::cross_xz;

constexpr float crossing_tolerance = 0.00001f;
constexpr float share_tolerance = 0.0001f;
constexpr float same_point_m2 = 0.0001f;
constexpr float end_snap_m = 0.02f;

void merge_close_nodes(CityStreetGraph& graph) {
  std::vector<CityStreetNode> kept;
  std::vector<std::size_t> new_index;
  for (CityStreetNode& node : graph.nodes) {
    // Nodes are compared with the place that was kept, not with each other. Of three in a row at
    // 0, 0.8 and 1.6 m, the second joins the first, but the third is 1.6 m from it and stays.
    const auto close =
        std::ranges::find_if(kept, [&](const auto& other) { return !are_apart(other.position, node.position); });
    // For a new place this equals the size of `kept`, the slot that `push_back` fills next. It has
    // to be read before that call, which may invalidate `close`.
    new_index.push_back(close - kept.begin());
    if (close == kept.end()) {
      kept.push_back(std::move(node));
    } else if (outranks(node.kind, close->kind)) {
      *close = {std::move(node.id), close->position, node.kind};
    }
  }

  graph.nodes = std::move(kept);
  for (CityStreetEdge& edge : graph.edges) {
    edge.from = new_index[edge.from];
    edge.to = new_index[edge.to];
  }
  // A street whose two ends became one node has no length left.
  std::erase_if(graph.edges, [](const CityStreetEdge& edge) { return edge.from == edge.to; });
}

/// A node that lies on a street.
struct Stop {
  float share;  ///< of the way along it
  std::size_t node;
};

/// A street while the places where others touch it are being collected.
struct Stroke {
  CityStreetEdge edge;
  glm::vec2 start;
  glm::vec2 end;
  std::vector<Stop> stops;

  glm::vec2 span() const { return end - start; }
  std::array<std::pair<glm::vec2, std::size_t>, 2> ends() const { return {{{start, edge.from}, {end, edge.to}}}; }
};

bool is_on_stroke(float share, float tolerance) { return share >= -tolerance && share <= 1.0f + tolerance; }

bool share_a_node(const CityStreetEdge& a, const CityStreetEdge& b) {
  return a.from == b.from || a.from == b.to || a.to == b.from || a.to == b.to;
}

/// For two strokes on one line.
void stop_at_ends_of(const Stroke& other, Stroke& stroke) {
  // Each end of the other stroke is projected onto this one. On a stroke from 0 to 100 m, another
  // from 60 to 140 m has its ends at 0.6 and 1.4, and only the first becomes a stop. With the
  // roles swapped, the end at 100 m becomes a stop at 0.5. Both then yield the piece from 60 to
  // 100 m, and `remove_doubled_edges` keeps one.
  const float length_m2 = length_squared(stroke.span());
  if (length_m2 <= same_point_m2) return;
  for (const auto& [position, node] : other.ends()) {
    const float share = glm::dot(position - stroke.start, stroke.span()) / length_m2;
    const bool touches = length_squared(stroke.start + share * stroke.span() - position) <= same_point_m2;
    if (touches && is_on_stroke(share, share_tolerance)) stroke.stops.push_back({std::clamp(share, 0.0f, 1.0f), node});
  }
}

std::size_t node_at_crossing(CityStreetGraph& graph, const glm::vec2& point, const Stroke& first,
                             const Stroke& second) {
  // An end of either street within 2 cm is taken first, and keeps its kind. This lets a street
  // that ends on another form a junction without a second node beside its end.
  for (const Stroke* stroke : {&first, &second}) {
    for (const auto& [position, node] : stroke->ends()) {
      if (glm::distance(position, point) <= end_snap_m) return node;
    }
  }

  const auto is_there = [&](const CityStreetNode& node) {
    return length_squared(node.position - point) <= same_point_m2;
  };
  if (const auto existing = std::ranges::find_if(graph.nodes, is_there); existing != graph.nodes.end()) {
    // The node is already there, so this call only raises a plain street node to a junction.
    return graph.ensure_node(existing->id, point, CityStreetNodeKind::Junction);
  }
  // Sorting the ids gives a crossing the same name whichever street comes first.
  const auto [lower, higher] = std::minmax(first.edge.id, second.edge.id);
  const std::string name = fmt::format("intersection:{}:{}", lower, higher);
  return graph.ensure_node(city_scoped_id(graph.city_id, name), point, CityStreetNodeKind::Junction);
}

void stop_where_they_touch(CityStreetGraph& graph, Stroke& first, Stroke& second) {
  const glm::vec2 gap = second.start - first.start;
  const float turn = cross_xz(first.span(), second.span());
  const float first_length_m = glm::length(first.span());
  // The cross product grows with both lengths, so the tolerance is scaled by them and acts as a
  // limit on the angle.
  if (std::abs(turn) <= crossing_tolerance * std::max(first_length_m * glm::length(second.span()), 1.0f)) {
    // Parallel streets touch only if they lie on one line, which holds when the gap between their
    // starts runs along it too.
    if (std::abs(cross_xz(gap, first.span())) > crossing_tolerance * std::max(first_length_m, 1.0f)) return;
    stop_at_ends_of(first, second);
    stop_at_ends_of(second, first);
    return;
  }

  // Solves for the point where both lines meet. For (0, 0) to (10, 0) and (4, -5) to (4, 5) the
  // shares are 0.4 and 0.5, which is the point (4, 0). The sign of `turn` cancels out.
  const glm::vec2 raw_shares = glm::vec2(cross_xz(gap, second.span()), cross_xz(gap, first.span())) / turn;
  // The tolerance accepts streets that meet exactly at an end but miss by rounding, and the clamp
  // then brings the share back onto the street.
  if (!is_on_stroke(raw_shares.x, crossing_tolerance) || !is_on_stroke(raw_shares.y, crossing_tolerance)) return;
  const glm::vec2 shares = glm::clamp(raw_shares, 0.0f, 1.0f);
  const std::size_t node =
      node_at_crossing(graph, first.start * (1.0f - shares.x) + first.end * shares.x, first, second);
  first.stops.push_back({shares.x, node});
  second.stops.push_back({shares.y, node});
}

void add_pieces(CityStreetGraph& graph, Stroke& stroke) {
  std::vector<Stop>& stops = stroke.stops;
  std::ranges::stable_sort(stops, {},
                           [](const Stop& stop) { return std::pair(total_order_key(stop.share), stop.node); });
  // Two stops at one place or one node would give a piece without length. The list must be sorted
  // first, because `unique` compares only with the last stop kept.
  const auto repeats = [](const Stop& kept, const Stop& stop) {
    return std::abs(stop.share - kept.share) <= share_tolerance || stop.node == kept.node;
  };
  stops.erase(std::unique(stops.begin(), stops.end(), repeats), stops.end());

  const std::string& id = stroke.edge.id;
  for (std::size_t piece = 0; piece + 1 < stops.size(); ++piece) {
    // A street that was not cut keeps its id. One with a single crossing becomes ":part:00" and
    // ":part:01".
    graph.add_edge(stops.size() == 2 ? id : fmt::format("{}:part:{:02}", id, piece), stops[piece].node,
                   stops[piece + 1].node);
  }
}

void split_at_contacts(CityStreetGraph& graph) {
  std::vector<Stroke> strokes;
  for (const CityStreetEdge& edge : std::exchange(graph.edges, {})) {
    // Positions are copied because crossings add nodes, which may move the graph's list in memory.
    strokes.push_back(
        {edge, graph.nodes[edge.from].position, graph.nodes[edge.to].position, {{0.0f, edge.from}, {1.0f, edge.to}}});
  }
  for (auto first = strokes.begin(); first != strokes.end(); ++first) {
    for (auto second = first + 1; second != strokes.end(); ++second) {
      // Streets with a common node already meet there.
      if (!share_a_node(first->edge, second->edge)) stop_where_they_touch(graph, *first, *second);
    }
  }
  // Pieces are made only after all pairs are compared, since a later stroke can still add stops to
  // an earlier one.
  for (Stroke& stroke : strokes) add_pieces(graph, stroke);
}

void remove_doubled_edges(CityStreetGraph& graph) {
  std::set<std::pair<std::size_t, std::size_t>> joined;
  // The lower index goes first in the pair, so a street from A to B and one from B to A count as
  // the same.
  std::erase_if(graph.edges,
                [&](const CityStreetEdge& edge) { return !joined.insert(std::minmax(edge.from, edge.to)).second; });
}

using NodePair = std::pair<std::size_t, std::size_t>;

/// The closest two nodes of separate parts that can each take another street.
std::optional<NodePair> shortest_missing_link(const CityStreetGraph& graph) {
  DisjointSet components(graph.nodes.size());
  for (const CityStreetEdge& edge : graph.edges) components.unite(edge.from, edge.to);
  const std::vector<std::size_t> degree = graph.degrees();
  // A node without streets is not a part that needs joining, and a full one cannot take the link.
  const auto has_room = [&](std::size_t node) { return degree[node] > 0 && degree[node] < graph.most_streets_at_node; };
  const auto rank = [&](const NodePair& pair) {
    const CityStreetNode &a = graph.nodes[pair.first], &b = graph.nodes[pair.second];
    // The ids settle equal distances, so the choice does not hang on chance.
    return std::tuple(length_squared(b.position - a.position), std::string_view(a.id), std::string_view(b.id));
  };

  std::optional<NodePair> best;
  for (std::size_t a = 0; a < graph.nodes.size(); ++a) {
    for (std::size_t b = a + 1; b < graph.nodes.size(); ++b) {
      if (components.find(a) == components.find(b) || !has_room(a) || !has_room(b)) continue;
      // `add_edge` refuses such a pair, and `connect_components` would then be offered it again
      // without end.
      if (!are_apart(graph.nodes[a].position, graph.nodes[b].position)) continue;
      if (!best || rank({a, b}) < rank(*best)) best = {a, b};
    }
  }
  return best;
}

/// Whether it had to add any street.
bool connect_components(CityStreetGraph& graph) {
  std::size_t links = 0;
  // Components and degrees are worked out afresh for each link, because the last one changed both.
  // Each link joins two parts, so the loop ends.
  while (const auto link = shortest_missing_link(graph)) {
    graph.add_edge(fmt::format("component-link:{:02}", links++), link->first, link->second);
  }
  return links > 0;
}

}  // namespace

CityStreetGraph CityStreetGraph::planarized() && {
  // A new link may cross other streets, so the drawing is cleaned again after any.
  do {
    // Merging comes first because the next two steps recognise a shared place by its node index.
    merge_close_nodes(*this);
    split_at_contacts(*this);
    remove_doubled_edges(*this);
  } while (connect_components(*this));
  return std::move(*this);
}

}  // namespace engine::worldgen
