/*
 * Sends journeys over the network of links and adds up the demand that each link carries. Journeys
 * are grouped by their source, so that one Dijkstra search serves all departures from a
 * settlement, and each route is then read backwards from its target. Settlements, links and
 * journeys are all plain indices, and routes keep the order of the journeys, which is how the
 * demand is matched to them afterwards.
 */
#include "worldgen/transport/demand.hpp"

#include <algorithm>
#include <queue>
#include <set>
#include <unordered_map>

#include "support/pool.hpp"

namespace engine::worldgen::transport {
namespace {

/// A link, and the settlement at its far end.
struct Hop {
  std::size_t settlement = 0;
  std::size_t link = 0;

  // Compares the settlement first and then the link. This is the tie-break between equally fast
  // ways, so the order of the fields affects which route is chosen.
  auto operator<=>(const Hop&) const = default;
};

// The best way known so far to reach a settlement. A new entry is infinitely late, so any finite
// offer replaces it. The source's own `back` is never followed.
struct Arrival {
  double time_s = infinity<double>;
  Hop back;
  bool is_settled = false;
};

using Arrivals = std::unordered_map<std::size_t, Arrival>;

class Network {
 public:
  Network(std::size_t settlement_count, std::span<const Candidate> links) : links_(links), hops_(settlement_count) {
    // Each link is entered at both ends, so it can be travelled either way in the same time.
    for (std::size_t link = 0; link < links.size(); ++link) {
      hops_.at(links[link].a).push_back({links[link].b, link});
      hops_.at(links[link].b).push_back({links[link].a, link});
    }
  }

  /// Spreads from the source until every target is settled. Of two ways that take equally long the smaller hop back
  /// wins, but a settled arrival stands: else the ends of a link that takes no time could lead back to each other.
  Arrivals fastest_arrivals(std::size_t source, std::set<std::size_t> targets) const {
    using GraphQueueEntry = std::pair<double, std::size_t>;
    std::priority_queue<GraphQueueEntry, std::vector<GraphQueueEntry>, std::greater<>> queue;
    Arrivals arrivals{{source, {.time_s = 0.0}}};
    queue.emplace(0.0, source);
    while (!queue.empty() && !targets.empty()) {
      const auto [time_s, settlement] = queue.top();
      queue.pop();
      // An improved arrival is queued again and its old entry stays. If 10 s is bettered to 8 s,
      // the entry for 8 s settles the settlement and the one for 10 s is skipped here.
      if (std::exchange(arrivals[settlement].is_settled, true)) continue;
      targets.erase(settlement);

      for (const Hop& hop : hops_[settlement]) {
        const Arrival offer{time_s + links_[hop.link].time_s, {settlement, hop.link}};
        Arrival& known = arrivals[hop.settlement];
        if (known.is_settled || std::pair(offer.time_s, offer.back) >= std::pair(known.time_s, known.back)) continue;
        known = offer;
        queue.emplace(offer.time_s, hop.settlement);
      }
    }
    return arrivals;
  }

 private:
  std::span<const Candidate> links_;
  std::vector<std::vector<Hop>> hops_;
};

// Expects the arrivals of a search from `journey.a`. A target that was never reached has no entry
// and gives none, while a journey that ends where it starts gives an empty route.
Route trace_route(const Candidate& journey, const Arrivals& arrivals) {
  if (!arrivals.contains(journey.b)) return std::nullopt;
  std::vector<std::size_t> links;
  for (std::size_t at = journey.b; at != journey.a; at = arrivals.at(at).back.settlement) {
    links.push_back(arrivals.at(at).back.link);
  }
  std::ranges::reverse(links);
  return links;
}

}  // namespace

std::vector<Route> route_candidate_demands(std::size_t settlement_count, std::span<const Candidate> links,
                                           std::span<const Candidate> journeys) {
  const Network network(settlement_count, links);
  std::vector<std::vector<std::size_t>> departures(settlement_count);
  for (std::size_t journey = 0; journey < journeys.size(); ++journey)
    departures.at(journeys[journey].a).push_back(journey);

  std::vector<Route> routes(journeys.size());
  pool::for_each_index(settlement_count, [&](std::size_t source) {
    std::set<std::size_t> targets;
    for (const std::size_t journey : departures[source]) targets.insert(journeys[journey].b);
    const Arrivals arrivals = network.fastest_arrivals(source, std::move(targets));
    // A journey has just one source, so no two tasks write the same element of `routes`, which
    // already has its full size.
    for (const std::size_t journey : departures[source]) routes[journey] = trace_route(journeys[journey], arrivals);
  });
  return routes;
}

std::vector<double> aggregate_routed_demand(std::size_t link_count, std::span<const Candidate> journeys,
                                            std::span<const Route> routes) {
  std::vector<double> loads(link_count);
  for (std::size_t journey = 0; journey < std::min(journeys.size(), routes.size()); ++journey) {
    // Journeys without a route load no link. Two journeys of 100 and 50 that share a link give it
    // 150.
    if (!routes[journey]) continue;
    for (const std::size_t link : *routes[journey]) loads.at(link) += journeys[journey].demand;
  }
  return loads;
}

}  // namespace engine::worldgen::transport
