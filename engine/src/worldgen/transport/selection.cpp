/*
 * Chooses which candidate links become the transport network. A forest takes the candidates in the
 * order given, leaving out those that would close a loop, and parts that are still separate are
 * then joined by their shortest gateways. The journeys are routed over that tree to find where a
 * direct link would pay, and a limited number of such links is added. Finally the journeys are
 * routed again, because shortcuts change the paths, and the loads found replace the demand of each
 * link.
 */
#include "worldgen/transport/selection.hpp"

#include <algorithm>
#include <map>
#include <set>

#include "support/disjoint_set.hpp"
#include "support/pool.hpp"
#include "worldgen/transport/demand.hpp"

namespace engine::worldgen::transport {
namespace {

// Journeys with less demand than this get no shortcut, however long their detour is.
constexpr double min_shortcut_demand = 1'000.0;
constexpr double min_shortcut_score = 500.0;
// Score for each unit of load on the detour's lightest link. A load of 5,000 adds 600, which
// passes the minimum score even if no time is saved.
constexpr double relief_weight = 0.12;
constexpr int max_shortcuts_per_settlement = 2;

/// Links that join settlements without ever closing a loop.
struct Forest {
  // Changes together with the links: each accepted link removes one component, so counting links
  // is enough to tell when everything is joined.
  DisjointSet components;
  std::vector<Candidate> links;

  // The first link offered between two components wins and later ones are dropped, so the order of
  // the offers decides the result.
  void offer(const Candidate& link) {
    if (components.unite(link.a, link.b)) links.push_back(link);
  }
};

// The ends break ties between equal distances, so that the choice does not depend on the order in
// which links are compared.
bool is_shorter(const Candidate& first, const Candidate& second) {
  return std::pair(first.distance_m, first.ends()) < std::pair(second.distance_m, second.ends());
}

/// A settlement's direction, and the component that it belongs to.
struct Member {
  glm::dvec3 direction;
  std::size_t root;
};

/// The shortest link from a settlement out of its component. Only those that a dot product cannot rule out are
/// measured.
Candidate nearest_gateway(SettlementList settlements, const std::vector<Member>& members, std::size_t own) {
  constexpr double rounding_margin = 1e-12;
  const Member self = members[own];
  std::optional<Candidate> best;
  double best_alignment = -infinity<double>;
  for (std::size_t other = 0; other < members.size(); ++other) {
    if (members[other].root == self.root) continue;
    const double alignment = glm::dot(members[other].direction, self.direction);
    // For unit directions a greater dot product means a smaller angle, so whatever falls clearly
    // behind the best is farther away. Near ties are still measured, so rounding in the dot
    // product does not settle them.
    if (alignment < best_alignment - rounding_margin) continue;
    best_alignment = std::max(best_alignment, alignment);
    const Candidate gateway = candidate_for_pair(settlements, own, other);
    if (!best || is_shorter(gateway, *best)) best = gateway;
  }
  // There is no gateway if all members share one root; the loop that joins the components ends
  // before that can happen.
  return must(best, "component gateways must make progress");
}

/// The shortest link out of each component, the shortest of them first.
std::vector<Candidate> component_gateways(SettlementList settlements, DisjointSet& components) {
  std::vector<Member> members;
  for (std::size_t index = 0; index < settlements.size(); ++index) {
    // The roots are copied out before the parallel step, so that its workers only read shared data
    // and leave the disjoint set alone.
    members.push_back({settlements[index]->position.direction(), components.find(index)});
  }
  const std::vector<Candidate> nearest =
      pool::map(members.size(), [&](std::size_t own) { return nearest_gateway(settlements, members, own); });

  std::map<std::size_t, Candidate> by_root;
  for (std::size_t index = 0; index < members.size(); ++index) {
    // The first member of a component creates its entry; for later members try_emplace returns
    // that entry, which changes only for a shorter link.
    Candidate& best = by_root.try_emplace(members[index].root, nearest[index]).first->second;
    best = std::min(best, nearest[index], is_shorter);
  }
  std::vector<Candidate> gateways;
  for (const auto& [root, gateway] : by_root) gateways.push_back(gateway);
  std::ranges::stable_sort(gateways, is_shorter);
  return gateways;
}

/// Each pass at least halves the number of components.
void connect_components_by_nearest_gateways(SettlementList settlements, Forest& forest) {
  // Joining n settlements takes n - 1 links. Adding on the left instead of subtracting on the
  // right keeps an empty list from wrapping around.
  while (forest.links.size() + 1 < settlements.size()) {
    // All gateways of a pass are found before the first is offered. Two components may pick the
    // same link, or several may form a loop, and offer then drops the surplus.
    for (const Candidate& gateway : component_gateways(settlements, forest.components)) forest.offer(gateway);
  }
}

std::vector<Candidate> spanning_tree(SettlementList settlements, std::span<const Candidate> candidates) {
  Forest forest{DisjointSet(settlements.size())};
  for (const Candidate& candidate : candidates) forest.offer(candidate);
  connect_components_by_nearest_gateways(settlements, forest);
  return forest.links;
}

std::set<std::pair<std::size_t, std::size_t>> ends_of(std::span<const Candidate> links) {
  std::set<std::pair<std::size_t, std::size_t>> ends;
  for (const Candidate& link : links) ends.insert(link.ends());
  return ends;
}

/// People travel between all the candidate pairs, and through the gateways that were added to them.
std::vector<Candidate> journeys_over(std::span<const Candidate> tree, std::span<const Candidate> candidates) {
  // Tree links that came from the candidates are already among the journeys; adding them again
  // would count their demand twice.
  const auto known = ends_of(candidates);
  std::vector<Candidate> journeys(candidates.begin(), candidates.end());
  std::ranges::copy_if(tree, std::back_inserter(journeys),
                       [&](const Candidate& link) { return !known.contains(link.ends()); });
  return journeys;
}

struct RedundancyOption {
  Candidate candidate;
  double score;
};

/// The shortcuts worth building, the best first: by the time they save their own travellers and the load they relieve.
std::vector<RedundancyOption> redundancy_options(std::size_t settlement_count, std::span<const Candidate> tree,
                                                 std::span<const Candidate> journeys) {
  // Routes run parallel to the journeys, and each holds indices into the tree, as do the loads.
  const std::vector<Route> routes = route_candidate_demands(settlement_count, tree, journeys);
  const std::vector<double> loads = aggregate_routed_demand(tree.size(), journeys, routes);

  std::vector<RedundancyOption> options;
  for (std::size_t index = 0; index < journeys.size(); ++index) {
    const Candidate& direct = journeys[index];
    // A route of one link already is the direct connection, so only detours of two or more links
    // are considered.
    if (direct.demand < min_shortcut_demand || !routes[index] || routes[index]->size() < 2) continue;
    double routed_s = 0.0;
    double lightest_load = infinity<double>;
    // A detour is credited with the load of its quietest link, so one busy stretch does not make
    // the whole of it look busy.
    for (const std::size_t link : *routes[index]) {
      routed_s += tree[link].time_s;
      lightest_load = std::min(lightest_load, loads[link]);
    }
    // The divisor is at least the direct time, so a direct link slower than the detour saves
    // nothing. A detour of 400 s against 100 s direct saves 0.75, which scores 750 for a demand of
    // 1,000 before relief is added.
    const double saved_share = max_number(0.0, 1.0 - direct.time_s / std::max(routed_s, direct.time_s));
    const double score = direct.demand * saved_share + relief_weight * lightest_load;
    if (score >= min_shortcut_score) options.push_back({direct, score});
  }
  std::ranges::stable_sort(options, {}, [](const RedundancyOption& option) {
    return std::tuple(-option.score, option.candidate.cost, option.candidate.ends());
  });
  return options;
}

void add_shortcuts(std::vector<Candidate>& network, std::size_t settlement_count, std::span<const Candidate> journeys) {
  std::vector<int> shortcuts(settlement_count);
  // The options are scored once, against the tree without shortcuts, and hold copies of their
  // links, so the network can grow inside the loop. A shortcut taken does not lower the score of
  // those after it.
  for (const auto& [link, score] : redundancy_options(settlement_count, network, journeys)) {
    // The end with more shortcuts decides: a settlement that has two refuses a third even if the
    // other end has none. Tree links do not count.
    if (std::max(shortcuts[link.a], shortcuts[link.b]) >= max_shortcuts_per_settlement) continue;
    network.push_back(link);
    ++shortcuts[link.a];
    ++shortcuts[link.b];
  }
}

}  // namespace

std::vector<Candidate> select_network(SettlementList settlements, std::span<const Candidate> candidates) {
  std::vector<Candidate> network = spanning_tree(settlements, candidates);
  const std::vector<Candidate> journeys = journeys_over(network, candidates);
  add_shortcuts(network, settlements.size(), journeys);

  const std::vector<Route> routes = route_candidate_demands(settlements.size(), network, journeys);
  const std::vector<double> loads = aggregate_routed_demand(network.size(), journeys, routes);
  // Loads follow the network's present order, so they must be assigned before the sort.
  for (std::size_t link = 0; link < network.size(); ++link) network[link].demand = loads[link];
  std::ranges::stable_sort(network, {}, &Candidate::ends);
  return network;
}

}  // namespace engine::worldgen::transport
