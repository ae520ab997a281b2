#pragma once

#include <cstdint>
#include <optional>
#include <vector>

#include "planet/coordinates.hpp"
#include "worldgen/ids.hpp"
#include "worldgen/road_doctrine.hpp"

namespace engine::worldgen {

/// A run of a road through one country. It shares its end points with the runs before and after it.
struct PlanetNationalRoadSection {
  std::optional<std::uint64_t> treaty_id;  ///< names the border at its start, from either side
  CountryId country;
  RoadClassStandard standard;  ///< after a border, the more cautious of the two countries' values
  std::uint16_t start_index = 0;
  std::uint16_t end_index = 0;  ///< its last point, which may be its first
  bool traffic_flag = false;
  bool traffic_flag_changes = false;  ///< at its start
  std::uint8_t marking_style = 0;
  std::uint8_t secondary_style = 0;

  bool operator==(const PlanetNationalRoadSection&) const = default;
};

constexpr auto schema_of(schema::Of<PlanetNationalRoadSection>) {
  using Self = PlanetNationalRoadSection;
  return schema::record("PlanetNationalRoadSection", QM_FIELD(treaty_id), QM_FIELD(country), QM_FIELD(standard),
                        QM_FIELD(start_index), QM_FIELD(end_index), QM_FIELD(traffic_flag),
                        QM_FIELD(traffic_flag_changes), QM_FIELD(marking_style), QM_FIELD(secondary_style));
}

enum class PlanetTransportMode : std::uint8_t { Road, Ferry, Air };

constexpr auto schema_of(schema::Of<PlanetTransportMode>) { return schema::enumeration("Road", "Ferry", "Air"); }

/// The road class of a ferry or an air link.
inline constexpr std::uint8_t no_road_class = 255;

/// A road, a ferry or an air link between two settlements.
struct PlanetTransportLink {
  std::vector<planet::GeodeticCoord> polyline;  ///< from settlement A to settlement B
  std::vector<PlanetNationalRoadSection> sections;
  PlanetTransportLinkId id;
  PlanetSettlementId settlement_a;  ///< the lower id
  PlanetSettlementId settlement_b;
  double demand = 0.0;  ///< of all the journeys that are routed over it
  double length_m = 0.0;
  double design_speed_m_s = 0.0;
  PlanetTransportMode mode = PlanetTransportMode::Road;
  std::uint8_t road_class = no_road_class;  ///< 1 to 3 for a road, 3 the highest

  bool operator==(const PlanetTransportLink&) const = default;
};

constexpr auto schema_of(schema::Of<PlanetTransportLink>) {
  using Self = PlanetTransportLink;
  return schema::record("PlanetTransportLink", QM_FIELD(polyline), QM_FIELD(sections), QM_FIELD(id),
                        QM_FIELD(settlement_a), QM_FIELD(settlement_b), QM_FIELD(demand), QM_FIELD(length_m),
                        QM_FIELD(design_speed_m_s), QM_FIELD(mode), QM_FIELD(road_class));
}

/// By the number of links: up to one, two, and more.
enum class PlanetTransportNodeKind : std::uint8_t { Terminal, Through, Hub };

constexpr auto schema_of(schema::Of<PlanetTransportNodeKind>) {
  return schema::enumeration("Terminal", "Through", "Hub");
}

/// A settlement as the network sees it.
struct PlanetTransportNode {
  std::vector<PlanetTransportLinkId> link_ids;  ///< ascending
  std::uint64_t id = 0;
  PlanetSettlementId settlement_id;
  planet::GeodeticCoord position;
  PlanetTransportNodeKind kind = PlanetTransportNodeKind::Terminal;

  bool operator==(const PlanetTransportNode&) const = default;
};

constexpr auto schema_of(schema::Of<PlanetTransportNode>) {
  using Self = PlanetTransportNode;
  return schema::record("PlanetTransportNode", QM_FIELD(link_ids), QM_FIELD(id), QM_FIELD(settlement_id),
                        QM_FIELD(position), QM_FIELD(kind));
}

/// Where two roads that share no settlement cross.
struct PlanetTransportCrossing {
  PlanetTransportCrossingId id;
  PlanetTransportLinkId link_a;  ///< the lower id
  PlanetTransportLinkId link_b;
  planet::GeodeticCoord position;
  std::uint8_t structure_kind = 0;  ///< 0 or 1

  bool operator==(const PlanetTransportCrossing&) const = default;
};

constexpr auto schema_of(schema::Of<PlanetTransportCrossing>) {
  using Self = PlanetTransportCrossing;
  return schema::record("PlanetTransportCrossing", QM_FIELD(id), QM_FIELD(link_a), QM_FIELD(link_b), QM_FIELD(position),
                        QM_FIELD(structure_kind));
}

/// The roads, ferries and air links that join all settlements into one network.
struct PlanetTransportRegistry {
  std::vector<PlanetTransportNode> nodes;          ///< by settlement id
  std::vector<PlanetTransportLink> links;          ///< by id
  std::vector<PlanetTransportCrossing> crossings;  ///< by id
  std::uint64_t seed = 0;

  bool operator==(const PlanetTransportRegistry&) const = default;
};

constexpr auto schema_of(schema::Of<PlanetTransportRegistry>) {
  using Self = PlanetTransportRegistry;
  return schema::record("PlanetTransportRegistry", QM_FIELD(nodes), QM_FIELD(links), QM_FIELD(crossings),
                        QM_FIELD(seed));
}

}  // namespace engine::worldgen
