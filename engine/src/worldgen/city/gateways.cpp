/*
 * Works out where transport links meet a city and in which direction they leave. Links that end at
 * the settlement give approaches, each with a bearing towards the link's next point, and road
 * approaches are grouped into at most four clusters. Road gateways then stand on the footprint's
 * edge at their cluster's mean bearing, the others at a harbour or airfield if the city has one.
 * The grouping depends on the order of the approaches, so they are sorted by link id first.
 */
#include "worldgen/city/gateways.hpp"

#include <algorithm>

#include "worldgen/city/street_roads.hpp"
#include "worldgen/hashing.hpp"

namespace engine::worldgen {
namespace {

constexpr std::size_t most_clusters = 4;
constexpr float cluster_spread_rad = 0.61086524f;  ///< 35 degrees

/// The point of the link that follows the settlement, if the link ends there.
const planet::GeodeticCoord* next_point(const PlanetTransportLink& link, PlanetSettlementId settlement) {
  const auto& points = link.polyline;
  if (link.settlement_a == settlement) return points.size() >= 2 ? &points[1] : nullptr;
  if (link.settlement_b != settlement || points.empty()) return nullptr;
  // Seen from the far end, the neighbour is the last point but one: index 3 of 5. A single point
  // is returned itself.
  return &points[saturating_sub(points.size(), 2)];
}

float bearing_gap_rad(float bearing_rad, float other_rad) {
  // Wrapping to half a turn either way finds the short way round: for 170 and -170 degrees, 340 +
  // 180 wraps to 160, less 180 is -20, so the gap is 20.
  return std::abs(euclidean_remainder(bearing_rad - other_rad + pi<float>, tau<float>) - pi<float>);
}

float mean_bearing_rad(std::span<const TransportApproach> approaches) {
  glm::vec2 sum;
  // Adding directions instead of angles lets 170 and -170 degrees average to 180, not 0.
  for (const TransportApproach& approach : approaches) sum += TurnedAxes(approach.bearing_rad).along;
  return std::atan2(sum.x, sum.y);
}

PlanetTransportGateway edge_gateway(const CityPlan& plan, const TransportApproach& approach, float bearing_rad,
                                    std::string node_id) {
  const glm::vec2 point = plan.footprint.edge_point(bearing_rad);
  return {.node_id = std::move(node_id),
          .link_id = approach.link_id,
          .position = at_height(point, terrain_following_road_height(plan.frame, point)),
          .direction = at_height(plan.footprint.direction_of(bearing_rad), 0.0f),
          .mode = approach.mode};
}

PlanetTransportGateway terminal_gateway(const CityPlan& plan, const TransportApproach& approach,
                                        std::span<const PlanetCityFacility> facilities) {
  const bool is_ferry = approach.mode == PlanetTransportMode::Ferry;
  const auto node_id = [&](std::string_view prefix, std::uint64_t id) {
    return city_scoped_id(plan.settlement.id,
                          fmt::format("{}-terminal:{}{:016x}", is_ferry ? "ferry" : "air", prefix, id));
  };

  // Starts as a gateway on the edge, named after the link. A matching facility then replaces the
  // name and the position, but the direction stays the link's bearing.
  PlanetTransportGateway gateway =
      edge_gateway(plan, approach, approach.bearing_rad, node_id("", approach.link_id.value));
  const FacilityKind kind = is_ferry ? FacilityKind::Harbor : FacilityKind::Airfield;
  if (const auto terminal = std::ranges::find(facilities, kind, &PlanetCityFacility::kind);
      terminal != facilities.end()) {
    gateway.node_id = node_id("facility:", terminal->facility_id.value);
    gateway.position = terminal->local_position;
  }
  return gateway;
}

}  // namespace

std::vector<TransportApproach> transport_approaches(const PlanetSettlementRecord& settlement,
                                                    std::span<const PlanetTransportLink> links) {
  std::vector<TransportApproach> approaches;
  for (const PlanetTransportLink& link : links) {
    const planet::GeodeticCoord* next = next_point(link, settlement.id);
    if (!next) continue;
    if (const auto bearing_rad = planet::initial_bearing_rad(settlement.position, *next)) {
      approaches.push_back({link.id, static_cast<float>(*bearing_rad), link.mode});
    }
  }
  // With this order the clusters don't depend on how the links are listed.
  std::ranges::stable_sort(approaches, {}, &TransportApproach::link_id);
  return approaches;
}

std::vector<ApproachCluster> cluster_approaches(std::span<const TransportApproach> approaches) {
  std::vector<ApproachCluster> clusters;
  for (const TransportApproach& approach : approaches) {
    if (approach.mode != PlanetTransportMode::Road) continue;
    const auto angle_to = [&](const ApproachCluster& cluster) {
      return bearing_gap_rad(approach.bearing_rad, cluster.bearing_rad);
    };
    const auto nearest = std::ranges::min_element(clusters, {}, angle_to);
    // The empty test comes first because there is then no nearest cluster to read. Once four
    // clusters exist, an approach joins the nearest however far off it is.
    if (clusters.empty() || (angle_to(*nearest) > cluster_spread_rad && clusters.size() < most_clusters)) {
      clusters.push_back({.approaches = {approach}, .bearing_rad = approach.bearing_rad});
    } else {
      nearest->approaches.push_back(approach);
      // The mean moves as approaches join: 0 and 30 degrees give 15, so a road at 60 is then 45
      // away and opens a cluster of its own.
      nearest->bearing_rad = mean_bearing_rad(nearest->approaches);
    }
  }

  std::ranges::stable_sort(clusters, {}, [](const auto& cluster) { return total_order_key(cluster.bearing_rad); });
  // Indexes are given after sorting by bearing because they become part of the gateway node ids.
  for (std::size_t index = 0; index < clusters.size(); ++index) clusters[index].index = index;
  return clusters;
}

float city_orientation_rad(const PlanetSettlementRecord& settlement, std::span<const TransportApproach> approaches) {
  const auto road = std::ranges::find(approaches, PlanetTransportMode::Road, &TransportApproach::mode);
  if (road != approaches.end()) return road->bearing_rad;
  // Without a road the name seed decides, over a full turn: a unit value of 0.25 gives 90 - 180 =
  // -90 degrees.
  return hash_unit(mix64(settlement.name_seed)) * tau<float> - pi<float>;
}

std::string gateway_node_id(PlanetSettlementId city, std::size_t cluster_index) {
  return city_scoped_id(city, fmt::format("gateway-cluster:{:02}", cluster_index));
}

std::vector<PlanetTransportGateway> city_gateways(const CityPlan& plan, std::span<const TransportApproach> approaches,
                                                  std::span<const ApproachCluster> clusters,
                                                  std::span<const PlanetCityFacility> facilities) {
  std::vector<PlanetTransportGateway> gateways;
  for (const ApproachCluster& cluster : clusters) {
    for (const TransportApproach& approach : cluster.approaches) {
      // Roads of one cluster share a node and a point on the edge, and differ only in their link.
      gateways.push_back(
          edge_gateway(plan, approach, cluster.bearing_rad, gateway_node_id(plan.settlement.id, cluster.index)));
    }
  }
  for (const TransportApproach& approach : approaches) {
    if (approach.mode != PlanetTransportMode::Road) gateways.push_back(terminal_gateway(plan, approach, facilities));
  }
  std::ranges::stable_sort(gateways, {}, &PlanetTransportGateway::link_id);
  return gateways;
}

}  // namespace engine::worldgen
