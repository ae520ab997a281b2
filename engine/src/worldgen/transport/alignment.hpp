#pragma once

#include <optional>

#include "worldgen/countries.hpp"

// Where a road may run, and what it costs there.
namespace engine::worldgen::transport {

/// How steep a road may be, and what a metre of it costs. The defaults hold outside any country.
struct AlignmentPolicy {
  double max_grade = 0.08;
  double terrain_weight = 0.6;

  /// What a metre costs on perfectly level ground. No stretch is cheaper.
  double least_cost_per_m() const { return 2.0 + 1.5 * terrain_weight; }
};

/// The policy of the settlement's country for a class of road.
AlignmentPolicy road_alignment_policy(const PlanetCountryRegistry& countries, std::uint8_t road_class,
                                      PlanetSettlementId settlement);

/// What two countries agree on for a road between them.
AlignmentPolicy joint_policy(const AlignmentPolicy& first, const AlignmentPolicy& second);

/// A point that a road may pass: on land, above the sea and not too steep.
struct CorridorNode {
  planet::GeodeticCoord position;
  double elevation_m = 0.0;
  double slope = 0.0;
};

std::optional<CorridorNode> corridor_node_at(const planet::GeodeticCoord& position);

/// The cost of a straight stretch, judged at its ends and its three quarter points. None if it cannot be built. Slopes
/// are dear to sample, so it also gives none as soon as the cost is sure to exceed `budget`.
std::optional<double> road_alignment_edge_cost(const CorridorNode& from, const CorridorNode& to,
                                               const AlignmentPolicy& policy, double budget = infinity<double>);

}  // namespace engine::worldgen::transport
