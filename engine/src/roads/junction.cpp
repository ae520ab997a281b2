/*
 * Finds the nodes where road ends meet, cuts the roads' own surfaces back there and lays one
 * convex pavement over each gap. Ends are first checked to coincide and then grouped by node id.
 * For each node the trims are written into the roads before the pavement is formed, because its
 * corners are read at the trimmed distances. The groups borrow their ids from the roads' metadata,
 * so the roads must stay in place meanwhile.
 */
#include "roads/junction.hpp"

#include <algorithm>
#include <map>

#include "roads/convex_hull.hpp"
#include "support/text.hpp"

namespace engine::roads {
namespace {

constexpr float largest_end_gap_m = 0.1f;
constexpr float least_trim_m = 3.0f;
constexpr float largest_trim_m = 48.0f;
constexpr float trim_clearance_m = 1.5f;
constexpr float largest_trim_share = 0.4f;  ///< of the road's length, so its middle always keeps its own surface
constexpr float parallel_sine = 0.001f;

// One end of one road at a node. A road that starts and ends at the same node has two of these
// there.
struct JunctionEndpoint {
  std::size_t road;
  glm::vec2 direction_xz;  ///< from the node into the road
  float half_width_m;
  bool at_start;
};

using EndpointsByNode = std::map<std::string_view, std::vector<JunctionEndpoint>>;

std::string_view node_at(const CompiledRoad& road, bool at_start) {
  return at_start ? road.definition.metadata.start_node : road.definition.metadata.end_node;
}

RoadStation end_station(const CompiledRoad& road, bool at_start) {
  return road.station_at(at_start ? 0.0f : road.length_m());
}

Result<> check_ends_coincide(std::span<const CompiledRoad> roads) {
  std::map<std::string_view, glm::vec3> latest_ends;
  for (const CompiledRoad& road : roads) {
    for (const bool at_start : {true, false}) {
      const glm::vec3 position = end_station(road, at_start).sample.position;
      // Inserts only when the node is new, so the first end at a node is compared with itself and
      // passes.
      auto& [node, latest] = *latest_ends.try_emplace(node_at(road, at_start), position).first;
      if (glm::distance(latest, position) > largest_end_gap_m) {
        return failure("route node {} has road endpoints more than 0.1 m apart", text::quoted(node));
      }
      latest = position;
    }
  }
  return {};
}

/// Dead ends are left out.
Result<EndpointsByNode> meeting_endpoints(std::span<const CompiledRoad> roads) {
  EndpointsByNode nodes;
  for (std::size_t index = 0; index < roads.size(); ++index) {
    const CompiledRoad& road = roads[index];
    for (const bool at_start : {true, false}) {
      const RoadStation station = end_station(road, at_start);
      // A direction seen from above is needed to measure the angles between roads, and an end that
      // points straight up or down has none.
      const auto heading = try_normalize(xz(station.sample.tangent));
      if (!heading) {
        return failure("road {} has no horizontal endpoint tangent at node {}", text::quoted(road.definition.id),
                       text::quoted(node_at(road, at_start)));
      }
      // The tangent runs from start to end, so at the end of a road it has to be turned round to
      // point away from the node.
      nodes[node_at(road, at_start)].push_back(
          {index, at_start ? *heading : -*heading, station.section.half_width_m(), at_start});
    }
  }
  std::erase_if(nodes, [](const auto& node) { return node.second.size() < 2; });
  return nodes;
}

/// How far from the node a road has to go before it is clear of the others that leave at an acute angle to it.
float overlap_length_m(const JunctionEndpoint& end, std::span<const JunctionEndpoint> node) {
  // An end with no acute neighbour keeps this length: a half width of 4 m gives 5.5 m, and one of
  // 1 m is raised to 3 m.
  float length_m = std::max(least_trim_m, trim_clearance_m + end.half_width_m);
  for (const JunctionEndpoint& other : node) {
    const float cosine = glm::dot(end.direction_xz, other.direction_xz);
    // An end recognises itself by address, so `end` must be an element of `node` and not a copy.
    if (&other == &end || cosine <= 0.0f) continue;
    const float sine = std::abs(cross_xz(end.direction_xz, other.direction_xz));
    // The edges of roads that leave almost side by side part very far away or not at all, and the
    // division below would blow up.
    if (sine <= parallel_sine) return largest_trim_m;
    // The quotient is the distance along this road at which its edge crosses the far-reaching edge
    // of the other. At 45 degrees with half widths of 4 m it is (0.707 * 4 + 4) / 0.707 = 9.66 m,
    // which gives a trim of 11.16 m.
    length_m = std::max(length_m, trim_clearance_m + (cosine * end.half_width_m + other.half_width_m) / sine);
  }
  return length_m;
}

void trim_roads(std::span<const JunctionEndpoint> node, std::span<CompiledRoad> roads) {
  for (const JunctionEndpoint& end : node) {
    CompiledRoad& road = roads[end.road];
    // On a road of 20 m the share allows 8 m, so a wanted 11.16 m is cut to 8, and even with both
    // ends trimmed 4 m remain. Each endpoint writes only its own end of the road.
    const float trim_m = std::min({largest_trim_m, largest_trim_share * road.length_m(), overlap_length_m(end, node)});
    if (end.at_start) {
      road.surface_start_m = trim_m;
    } else {
      road.surface_end_m = road.length_m() - trim_m;
    }
  }
}

// Needs the trims of this node's roads to be set already, and at least one endpoint.
Result<CompiledJunction> pave(std::string_view node_id, std::span<const JunctionEndpoint> node,
                              std::span<const CompiledRoad> roads) {
  CompiledJunction junction{.node_id = std::string(node_id), .primary_road = node.front().road};
  std::vector<glm::vec3> corners;
  for (const JunctionEndpoint& end : node) {
    const CompiledRoad& road = roads[end.road];
    const RoadStation trimmed = road.station_at(end.at_start ? road.surface_start_m : road.surface_end_m);
    const RoadStation at_node = end_station(road, end.at_start);
    // The edges at the trim join the pavement to the road's own surface, and those at the node
    // make the hull reach the meeting point.
    corners.insert(corners.end(),
                   {trimmed.left_edge(), trimmed.right_edge(), at_node.left_edge(), at_node.right_edge()});

    junction.road_ids.push_back(road.definition.id);
    junction.centre += at_node.point(0.0f);
    junction.blend_margin_m = max_number(junction.blend_margin_m, at_node.section.blend_width_m());
    // The lowest id wins, so the choice does not depend on the order of the roads.
    if (road.definition.id < roads[junction.primary_road].definition.id) junction.primary_road = end.road;
  }
  std::ranges::sort(junction.road_ids);
  junction.centre /= static_cast<float>(node.size());

  junction.pavement = convex_hull_xz(std::move(corners));
  // Corners that all lie on one line when seen from above leave no area to pave.
  if (junction.pavement.size() < 3) {
    return failure("junction {} cannot form a non-degenerate pavement polygon", text::quoted(node_id));
  }
  for (const glm::vec3& corner : junction.pavement) {
    // This waits until every end has been visited, because the margin is the widest blend among
    // them.
    junction.bounds_xz.enclose(Rect::around(xz(corner), junction.blend_margin_m));
    junction.pavement_centroid += corner;
  }
  // This is the mean of the hull's corners, not the centre of its area, and differs from `centre`,
  // the mean of the road ends.
  junction.pavement_centroid /= static_cast<float>(junction.pavement.size());
  return junction;
}

}  // namespace

// Junctions come out in order of node id, since the map is sorted. The roads are changed in place,
// so a failure at a later node leaves earlier trims behind.
Result<std::vector<CompiledJunction>> compile_junctions(std::span<CompiledRoad> roads) {
  QM_TRY(check_ends_coincide(roads));
  const EndpointsByNode nodes = QM_TRY(meeting_endpoints(roads));

  std::vector<CompiledJunction> junctions;
  for (const auto& [node_id, endpoints] : nodes) {
    // Trims depend on a road's full length and not on its other trim, so the order of the nodes
    // does not affect them.
    trim_roads(endpoints, roads);
    junctions.push_back(QM_TRY(pave(node_id, endpoints, roads)));
  }
  return junctions;
}

}  // namespace engine::roads
