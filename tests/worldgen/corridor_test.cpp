/*
 * Checks the search for road corridors over the terrain. road_heads supplies repeatable starting
 * points, and plain_cheapest_path is a slow, simple search that serves as the reference for
 * cheapest_path on the same lattice and policy. A second test walks along finished corridors and
 * measures the grade and length of their steps.
 */
#include "worldgen/transport/corridor.hpp"

#include <algorithm>
#include <set>

#include <gtest/gtest.h>

#include "support/pool.hpp"
#include "worldgen/sphere.hpp"
#include "worldgen/transport/corridor_search.hpp"

namespace engine::worldgen::transport {
namespace {

using planet::GeodeticCoord;
using Slot = CorridorLattice::Slot;

/// Points where a road may start, all over the planet.
std::vector<GeodeticCoord> road_heads(std::size_t count) {
  std::vector<GeodeticCoord> heads;
  // The sine of the latitude is spread evenly over -1 to 1, which spreads the points evenly by
  // area instead of crowding them at the poles; the golden angle turns the longitude. The index
  // runs on past refused places until there are enough.
  for (int index = 0; heads.size() < count; ++index) {
    const GeodeticCoord place{std::asin(std::fmod(0.377 * index, 2.0) - 1.0),
                              planet::wrap_longitude(golden_angle_rad * index)};
    if (std::abs(place.latitude_rad) < 1.4 && corridor_node_at(place)) heads.push_back(place);
  }
  return heads;
}

/// Dijkstra's algorithm over every step of the lattice, with no estimate and nothing skipped.
std::optional<Polyline> plain_cheapest_path(const CorridorLattice& lattice, const AlignmentPolicy& policy) {
  std::vector<double> costs(lattice.slot_count(), infinity<double>);
  std::vector<Slot> predecessors(lattice.slot_count());
  costs[lattice.start()] = 0.0;
  // The set is the queue: pairs sort by cost, then by slot, so its first entry is the cheapest
  // open slot.
  for (std::set<std::pair<double, Slot>> open{{0.0, lattice.start()}}; !open.empty();) {
    const Slot slot = open.extract(open.begin()).value().second;
    // A slot is queued only once its node is known to exist, and the start comes from road_heads,
    // which checks the same, so value() holds.
    const CorridorNode from = corridor_node_at(lattice.position_of(slot)).value();
    lattice.for_each_neighbor(slot, [&](Slot next) {
      // A neighbour that already costs no more than this slot cannot be improved by a step from
      // it.
      if (costs[next] <= costs[slot]) return;
      const auto to = corridor_node_at(lattice.position_of(next));
      const auto step = to ? road_alignment_edge_cost(from, *to, policy) : std::nullopt;
      if (!step || costs[slot] + *step >= costs[next]) return;
      // The old entry has to go while costs[next] still holds its key, as the next line overwrites
      // it. For a slot not yet queued the cost is infinite and nothing is erased.
      open.erase({costs[next], next});
      open.emplace(costs[next] = costs[slot] + *step, next);
      predecessors[next] = slot;
    });
  }
  if (std::isinf(costs[lattice.target()])) return std::nullopt;

  Polyline path{lattice.position_of(lattice.target())};
  for (Slot slot = lattice.target(); slot != lattice.start(); slot = predecessors[slot]) {
    path.insert(path.begin(), lattice.position_of(predecessors[slot]));
  }
  return path;
}

TEST(Corridor, SearchFindsWhatAnExhaustiveOneDoes) {
  const std::vector<GeodeticCoord> heads = road_heads(160);
  const auto outcomes = pool::map(heads.size(), [&](std::size_t index) {
    const GeodeticCoord& from = heads[index];
    const CorridorLattice lattice(from, {from.latitude_rad + 0.005, from.longitude_rad + 0.005});
    const AlignmentPolicy policy{.max_grade = index % 2 == 0 ? 0.05 : 0.11};
    const std::optional<Polyline> path = cheapest_path(lattice, policy);
    // The paths must be equal point by point, not just in cost, so the two searches must also
    // settle ties alike.
    EXPECT_TRUE(path == plain_cheapest_path(lattice, policy)) << index;
    return path.has_value();
  });
  // Both outcomes must be common enough, or the comparison would say little about finding a path
  // or about giving up.
  EXPECT_GT(std::ranges::count(outcomes, true), 100);
  EXPECT_GT(std::ranges::count(outcomes, false), 5);
}

TEST(Corridor, KeepsToTheGradeThatItsPolicyAllows) {
  int roads = 0;
  for (const GeodeticCoord& from : road_heads(40)) {
    for (const double span_rad : {0.0002, 0.004}) {
      const GeodeticCoord to{from.latitude_rad + span_rad, from.longitude_rad};
      const std::optional<Polyline> road = terrain_aware_road_corridor(from, to, {.max_grade = 0.04});
      if (!road) continue;
      ++roads;
      // Across the short span the road must be a single straight step, across the long one it must
      // have points in between.
      ASSERT_EQ(road->size() == 2, span_rad < 0.001);
      for (std::size_t point = 1; point < road->size(); ++point) {
        const CorridorNode a = corridor_node_at((*road)[point - 1]).value();
        const CorridorNode b = corridor_node_at((*road)[point]).value();
        // At 0.04 a step of 1,000 m may climb or fall by at most 40 m.
        ASSERT_LE(std::abs(b.elevation_m - a.elevation_m), 0.04 * distance_m(a.position, b.position));
        ASSERT_LE(distance_m(a.position, b.position), 5'000.0);
      }
    }
  }
  // Ends without a road are skipped above, so this keeps the test from passing with few roads
  // measured; 80 are tried.
  EXPECT_GT(roads, 40);
}

}  // namespace
}  // namespace engine::worldgen::transport
