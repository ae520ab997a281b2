#pragma once

#include <optional>

#include "worldgen/transport/candidates.hpp"

namespace engine::worldgen::transport {

/// The indices of the links travelled, in order; none where no path exists.
using Route = std::optional<std::vector<std::size_t>>;

/// The fastest route over the links for each journey, from its `a` to its `b`.
std::vector<Route> route_candidate_demands(std::size_t settlement_count, std::span<const Candidate> links,
                                           std::span<const Candidate> journeys);

/// For each link, the demand of all the journeys that use it.
std::vector<double> aggregate_routed_demand(std::size_t link_count, std::span<const Candidate> journeys,
                                            std::span<const Route> routes);

}  // namespace engine::worldgen::transport
