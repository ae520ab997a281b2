#pragma once

#include <span>
#include <utility>
#include <vector>

#include "worldgen/settlements.hpp"

namespace engine::worldgen::transport {

/// All settlements by ascending id. While the network is planned, a settlement is known by its place here.
using SettlementList = std::span<const PlanetSettlementRecord* const>;

/// About 100 km/h.
inline constexpr double nominal_speed_m_s = 27.7777777778;

/// A link that might be built.
struct Candidate {
  std::size_t a = 0;  ///< the smaller index
  std::size_t b = 0;
  double demand = 0.0;  ///< how strongly the two attract each other; on a chosen link, all that is routed over it
  double distance_m = 0.0;
  double time_s = 0.0;  ///< at the nominal speed
  double cost = 0.0;

  std::pair<std::size_t, std::size_t> ends() const { return {a, b}; }
};

/// The indices may come in either order.
Candidate candidate_for_pair(SettlementList settlements, std::size_t first, std::size_t second);

/// Links from each settlement to six of its nearest neighbours, the cheapest first.
std::vector<Candidate> sparse_candidates(SettlementList settlements);

}  // namespace engine::worldgen::transport
