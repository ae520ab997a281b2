#pragma once

#include <span>
#include <vector>

#include "worldgen/city/plan.hpp"

namespace engine::worldgen {

/// A link that ends at a settlement, and the bearing on which it leaves.
struct TransportApproach {
  PlanetTransportLinkId link_id;
  float bearing_rad = 0.0f;
  PlanetTransportMode mode = PlanetTransportMode::Road;
};

/// Roads that leave in much the same direction, and so share a gateway.
struct ApproachCluster {
  std::vector<TransportApproach> approaches;
  std::size_t index = 0;
  float bearing_rad = 0.0f;  ///< their circular mean
};

/// By link id. A link that gives no bearing is left out.
std::vector<TransportApproach> transport_approaches(const PlanetSettlementRecord& settlement,
                                                    std::span<const PlanetTransportLink> links);

/// At most four clusters of the road approaches, by bearing.
std::vector<ApproachCluster> cluster_approaches(std::span<const TransportApproach> approaches);

/// A city lies along its first road.
float city_orientation_rad(const PlanetSettlementRecord& settlement, std::span<const TransportApproach> approaches);

std::string gateway_node_id(PlanetSettlementId city, std::size_t cluster_index);

/// One for each approach, by link id. Ferries and aircraft end at the city's harbour or airfield if it has one.
std::vector<PlanetTransportGateway> city_gateways(const CityPlan& plan, std::span<const TransportApproach> approaches,
                                                  std::span<const ApproachCluster> clusters,
                                                  std::span<const PlanetCityFacility> facilities);

}  // namespace engine::worldgen
