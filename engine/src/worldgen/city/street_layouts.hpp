#pragma once

#include <span>

#include "worldgen/city/gateways.hpp"
#include "worldgen/city/street_graph.hpp"

namespace engine::worldgen {

/// The streets of the plan's layout, one from each cluster's gateway and one toward each facility, planarised.
CityStreetGraph lay_out_streets(const CityPlan& plan, std::span<const ApproachCluster> clusters,
                                std::span<const PlanetCityFacility> facilities);

}  // namespace engine::worldgen
