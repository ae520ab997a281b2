/*
 * Proposes the links that a network may be chosen from. Settlements are first sorted into a grid
 * by direction, which must be complete before the neighbour searches read it in parallel. Each
 * search widens a cube of cells until it holds enough settlements, then keeps the nearest. The
 * pairs found are merged in a set, priced by distance, population and kind, and sorted by cost.
 */
#include "worldgen/transport/candidates.hpp"

#include <algorithm>
#include <numeric>
#include <set>

#include "support/pool.hpp"
#include "worldgen/sphere.hpp"
#include "worldgen/transport/cube_grid.hpp"

namespace engine::worldgen::transport {
namespace {

constexpr std::size_t neighbor_count = 6;
constexpr int cells_per_axis = 32;
constexpr int widest_shell = 4;

using Indices = std::vector<std::size_t>;

/// Ports trade with each other, and above all with the mines of the highlands.
double trade_factor(SettlementKind a, SettlementKind b) {
  using enum SettlementKind;
  const auto trades = [](SettlementKind kind) { return kind == Port || kind == Highland; };
  if (!trades(a) || !trades(b)) return 1.0;
  // Past the guard both kinds trade, so two different ones must be a port and a highland.
  if (a != b) return 1.65;
  return a == Port ? 1.35 : 1.25;
}

double attraction(const PlanetSettlementRecord& settlement) {
  // The exponent dampens size, so ten times the people attract only about five times as much. An
  // empty settlement counts as one person, which keeps demand above zero.
  return std::pow(std::max(settlement.population, 1u), 0.7);
}

/// The others in the smallest cube of cells around a settlement that holds enough of them, or else all others.
Indices settlements_around(SettlementList settlements, const CubeGrid<std::size_t>& grid, std::size_t own) {
  const CubeCell center = grid.cell_of(settlements[own]->position.direction());
  Indices found;
  // The count includes the settlement itself, so it takes seven to leave six others.
  for (int shell = 0; shell <= widest_shell && found.size() <= neighbor_count; ++shell) {
    found.clear();
    grid.for_each_around(center, shell, [&](const CubeCell&, const Indices& held) {
      found.insert(found.end(), held.begin(), held.end());
    });
  }
  // Reached when even the widest shell holds too few, as on a sparse planet or with fewer than
  // seven settlements in all.
  if (found.size() <= neighbor_count) {
    found.resize(settlements.size());
    std::iota(found.begin(), found.end(), 0);
  }
  std::erase(found, own);
  return found;
}

Indices nearest_of(const Indices& others, SettlementList settlements, std::size_t own) {
  std::vector<std::pair<double, std::size_t>> by_distance;
  for (const std::size_t other : others) {
    by_distance.emplace_back(distance_m(settlements[own]->position, settlements[other]->position), other);
  }
  // Equal distances are ordered by index, so the choice among them does not vary.
  std::ranges::sort(by_distance);

  Indices nearest;
  for (std::size_t rank = 0; rank < std::min(neighbor_count, others.size()); ++rank) {
    nearest.push_back(by_distance[rank].second);
  }
  return nearest;
}

}  // namespace

Candidate candidate_for_pair(SettlementList settlements, std::size_t first, std::size_t second) {
  const auto [a, b] = std::minmax(first, second);
  const PlanetSettlementRecord& start = *settlements[a];
  const PlanetSettlementRecord& end = *settlements[b];
  const double length_m = distance_m(start.position, end.position);
  const double mass = attraction(end) * attraction(start) * trade_factor(start.kind, end.kind);
  // Anything nearer than 1 km counts as 1 km, and at 10 km the mass is divided by about 15.8.
  const double demand = mass / std::pow(std::max(length_m / 1'000.0, 1.0), 1.2);
  // Demand makes a link cheaper than its length: at a demand of 9 the cost is a quarter of the
  // distance. The added 1 keeps the divisor from falling below one.
  return {a, b, demand, length_m, length_m / nominal_speed_m_s, length_m / (std::sqrt(demand) + 1.0)};
}

std::vector<Candidate> sparse_candidates(SettlementList settlements) {
  CubeGrid<std::size_t> grid(cells_per_axis);
  for (std::size_t index = 0; index < settlements.size(); ++index)
    grid.add(settlements[index]->position.direction(), index);
  const std::vector<Indices> neighbors = pool::map(settlements.size(), [&](std::size_t own) {
    return nearest_of(settlements_around(settlements, grid, own), settlements, own);
  });

  std::set<std::pair<std::size_t, std::size_t>> pairs;
  for (std::size_t own = 0; own < settlements.size(); ++own) {
    // Putting the smaller index first lets a link found from both of its ends enter the set once.
    for (const std::size_t other : neighbors[own]) pairs.insert(std::minmax(own, other));
  }

  std::vector<Candidate> candidates;
  for (const auto& [a, b] : pairs) candidates.push_back(candidate_for_pair(settlements, a, b));
  // The set yields pairs by index, and the stable sort keeps that order among equal costs.
  std::ranges::stable_sort(candidates, {}, [](const Candidate& candidate) { return total_order_key(candidate.cost); });
  return candidates;
}

}  // namespace engine::worldgen::transport
