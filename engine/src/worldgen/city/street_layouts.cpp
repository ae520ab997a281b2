/*
 * Draws a city's streets as straight lines: first the pattern its plan calls for, then a street in
 * from each gateway, and last a street to each facility. `Draughtsman` turns shares of the city's
 * depth and width into points of the local frame and adds them to the graph by name, so streets
 * that use the same corner name share a node. The later streets choose among the nodes already
 * drawn, so the order matters. Lines may cross at first, and `planarized` cleans up the whole
 * drawing at the end.
 */
#include "worldgen/city/street_layouts.hpp"

#include "worldgen/hashing.hpp"

namespace engine::worldgen {
namespace {

constexpr float access_gap_share = 0.45f;
constexpr float longest_access_gap_m = 24.0f;

/// A named point of a layout.
struct Corner {
  std::string name;
  glm::vec2 position;
};

/// Draws a layout into a graph.
class Draughtsman {
 public:
  Draughtsman(const CityPlan& plan, CityStreetGraph& graph)
      : plan_(plan), axes_(plan.footprint.orientation_rad), graph_(graph) {}

  float depth_m() const { return plan_.footprint.depth_m; }
  float width_m() const { return plan_.footprint.width_m; }
  std::uint64_t seed() const { return plan_.settlement.name_seed; }
  // Each index gives a value of its own that stays the same for the same city.
  std::uint64_t hash(std::uint64_t index) const { return mix64(seed() ^ index); }

  /// From -0.5 to 0.5.
  float wobble(std::uint64_t index) const { return hash_unit(hash(index)) - 0.5f; }

  Corner at_metres(std::string name, float along_m, float across_m) const {
    // Across comes first, because the frame's first axis runs over the width.
    return {std::move(name), axes_.to_frame({across_m, along_m})};
  }

  /// By shares of the city's depth and width, measured from its centre.
  Corner at(std::string name, float along, float across) const {
    return at_metres(std::move(name), along * depth_m(), across * width_m());
  }

  // Each layout that passes through the middle uses this one name, so all its streets there meet
  // in a single node.
  Corner centre() const { return {"center", {}}; }

  void push_city_segment(std::string id, const Corner& from, const Corner& to) {
    // Checked before any node is made, so a street that is too short leaves no stray nodes behind.
    if (!are_apart(from.position, to.position)) return;
    // Made in its own statement so that the start is always added before the end. Order counts
    // later, since merging keeps the position of the first of two close nodes.
    const std::size_t from_node = node_of(from);
    graph_.add_edge(std::move(id), from_node, node_of(to));
  }

  /// Streets numbered from "name:00" through each corner in turn.
  void push_chain(std::string_view name, std::span<const Corner> corners) {
    // Written as `index + 1` so that an empty chain draws nothing instead of wrapping below zero.
    for (std::size_t index = 0; index + 1 < corners.size(); ++index) {
      push_city_segment(fmt::format("{}:{:02}", name, index), corners[index], corners[index + 1]);
    }
  }

 private:
  std::size_t node_of(const Corner& corner) {
    return graph_.ensure_node(city_scoped_id(graph_.city_id, corner.name), corner.position, CityStreetNodeKind::Street);
  }

  const CityPlan& plan_;
  TurnedAxes axes_;
  CityStreetGraph& graph_;
};

/// One street through the middle, with three branches to either side.
void draw_main_street(Draughtsman& city) {
  const Corner main[] = {city.at("main:south-end", -0.42f, 0.0f), city.at("main:01", -0.20f, 0.0f), city.centre(),
                         city.at("main:03", 0.22f, 0.0f), city.at("main:north-end", 0.43f, 0.0f)};
  city.push_chain("main", main);

  for (int branch = 0; branch < 3; ++branch) {
    // The branches start at the three inner corners, of which the second is the centre.
    const Corner& root = main[branch + 1];
    // The lengths are 0.55, 0.65 and 0.75 of half the width. In a city 210 m wide that is about
    // 58, 68 and 79 m.
    const float length_m = 0.5f * city.width_m() * (0.55f + 0.1f * static_cast<float>(branch));
    // This is only an offset from the centre, to the side chosen by the hash's lowest bit. Adding
    // the root's position below moves it to where the branch starts.
    Corner end =
        city.at_metres(fmt::format("branch:{:02}:end", branch), 0.0f, city.hash(branch) & 1 ? length_m : -length_m);
    end.position += root.position;
    city.push_city_segment(fmt::format("branch:{:02}", branch), root, end);
  }
}

/// A spine with a loop of side street on its right.
void draw_valley(Draughtsman& city) {
  const Corner spine[] = {city.at("spine:00", -0.43f, 0.0f), city.at("spine:01", -0.32f, 0.0f), city.centre(),
                          city.at("spine:03", 0.34f, 0.0f), city.at("spine:04", 0.43f, 0.0f)};
  const Corner side[] = {city.at("valley-side:00", -0.32f, 0.19f), city.at("valley-side:01", 0.0f, 0.19f),
                         city.at("valley-side:02", 0.34f, 0.19f)};
  city.push_chain("spine", spine);
  city.push_chain("valley-side", side);
  // The corners joined here have the same share along the city, -0.32 and 0.34, so both links run
  // straight across.
  city.push_city_segment("valley-cross:00", spine[1], side[0]);
  city.push_city_segment("valley-cross:01", spine[3], side[2]);
}

/// A quay on the left, with three streets leading inland.
void draw_waterfront(Draughtsman& city) {
  const Corner quay[] = {city.at("waterfront:00", -0.42f, -0.17f), city.at("waterfront:01", 0.0f, -0.17f),
                         city.at("waterfront:02", 0.42f, -0.17f)};
  city.push_chain("waterfront", quay);
  city.push_city_segment("inland:00", quay[0], city.at("inland:00:end", -0.42f, 0.12f));
  // Ends at the centre, 0.17 of the width from the quay, while the two outer streets reach 0.29.
  city.push_city_segment("inland:01", quay[1], city.centre());
  city.push_city_segment("inland:02", quay[2], city.at("inland:02:end", 0.42f, 0.12f));
}

/// Three slightly skewed long streets, crossed twice. Half of all grids lack one of the cross streets.
void draw_grid(Draughtsman& city) {
  constexpr float rows_across[] = {-0.34f, 0.0f, 0.31f};
  constexpr float columns_along[] = {-0.40f, -0.13f, 0.15f, 0.41f};
  constexpr float greatest_skew = 0.08f;

  std::vector<Corner> rows[3];
  for (int row = 0; row < 3; ++row) {
    // At most 0.04 either way. It is multiplied by the position along the row, so the row tilts
    // about its middle: in a city 390 m wide, the end at 0.41 moves by up to 6.4 m.
    const float skew = greatest_skew * city.wobble(row);
    for (const float along : columns_along) {
      // The number of corners already in the row serves as the column in the name.
      rows[row].push_back(
          city.at(fmt::format("plain:{}:{}", row, rows[row].size()), along, rows_across[row] + skew * along));
    }
    city.push_chain(fmt::format("plain-long:{:02}", row), rows[row]);
  }
  // Uses the corners of the rows themselves, so the cross streets follow the skew and meet the
  // rows at existing nodes.
  city.push_chain("plain-cross:01", std::array{rows[0][1], rows[1][1], rows[2][1]});
  city.push_city_segment("plain-cross:02:00", rows[0][2], rows[1][2]);
  if (city.seed() & 1) city.push_city_segment("plain-cross:02:01", rows[1][2], rows[2][2]);
}

/// Two long streets and three across them.
void draw_industrial(Draughtsman& city) {
  const Corner left[] = {city.at("industrial:0:0", -0.40f, -0.32f), city.at("industrial:0:1", 0.0f, -0.32f),
                         city.at("industrial:0:2", 0.40f, -0.32f)};
  const Corner right[] = {city.at("industrial:1:0", -0.40f, 0.32f), city.at("industrial:1:1", 0.0f, 0.32f),
                          city.at("industrial:1:2", 0.40f, 0.32f)};
  city.push_chain("industrial-long:00", left);
  city.push_chain("industrial-long:01", right);
  city.push_city_segment("industrial-cross:00", left[0], right[0]);
  // The middle crossing is drawn in two halves so that the centre becomes a node where other
  // streets can join.
  city.push_city_segment("industrial-cross:01a", left[1], city.centre());
  city.push_city_segment("industrial-cross:01b", city.centre(), right[1]);
  city.push_city_segment("industrial-cross:02", left[2], right[2]);
}

/// Four streets along the contours, joined at alternate ends.
void draw_mountain(Draughtsman& city) {
  constexpr float contours_along[] = {-0.36f, -0.12f, 0.14f, 0.38f};
  constexpr float half_length_share = 0.19f;
  constexpr float greatest_tilt = 0.18f;

  Corner starts[4], ends[4];
  for (int contour = 0; contour < 4; ++contour) {
    const auto end_of_contour = [&](std::string_view which, float side) {
      // Both ends use the same wobble, and `side` flips its sign, so the contour turns about its
      // middle. In a city 230 m wide each end moves by up to 10.35 m.
      const float tilt_m = city.wobble(contour) * (0.5f * city.width_m()) * greatest_tilt;
      return city.at_metres(fmt::format("contour:{:02}:{}", contour, which),
                            contours_along[contour] * city.depth_m() - side * tilt_m,
                            side * half_length_share * city.width_m());
    };
    // Even contours start on the left and odd ones on the right. Each therefore starts on the side
    // where the one before ended, and the switchback between them stays on that side.
    const float start_side = contour % 2 == 0 ? -1.0f : 1.0f;
    starts[contour] = end_of_contour("start", start_side);
    ends[contour] = end_of_contour("end", -start_side);

    city.push_city_segment(fmt::format("contour:{:02}", contour), starts[contour], ends[contour]);
    if (contour > 0)
      city.push_city_segment(fmt::format("switchback:{:02}", contour), ends[contour - 1], starts[contour]);
  }
  // This street crosses the second contour on its way to the first, and the junction there is made
  // by `planarized`.
  city.push_city_segment("mountain-center-access", city.centre(), starts[0]);
}

void draw_layout(const CityPlan& plan, CityStreetGraph& graph) {
  Draughtsman city(plan, graph);
  switch (plan.layout) {
    case CityStreetLayout::MainStreet: return draw_main_street(city);
    case CityStreetLayout::Valley: return draw_valley(city);
    case CityStreetLayout::Waterfront: return draw_waterfront(city);
    case CityStreetLayout::Grid: return draw_grid(city);
    case CityStreetLayout::Industrial: return draw_industrial(city);
    case CityStreetLayout::Mountain: return draw_mountain(city);
  }
}

void add_approach_street(CityStreetGraph& graph, const CityFootprint& footprint, const ApproachCluster& cluster) {
  // The gateway sits on the edge of the footprint, at the mean bearing of the roads that share it.
  const glm::vec2 position = footprint.edge_point(cluster.bearing_rad);
  const std::size_t gateway =
      graph.ensure_node(gateway_node_id(graph.city_id, cluster.index), position, CityStreetNodeKind::Gateway);
  // The new gateway cannot be chosen itself, since `attachment_node` passes over gateways. Each
  // street added here also makes its node busier, which steers later ones towards other nodes. If
  // none is eligible, the gateway stays without a street.
  if (const auto node = graph.attachment_node(position, footprint.depth_m, footprint.width_m, /*outer_only=*/true)) {
    graph.add_edge(fmt::format("approach:{:02}", cluster.index), gateway, *node);
  }
}

/// It stops short of the facility, to leave room for the building.
void add_access_street(CityStreetGraph& graph, const CityFootprint& footprint, const PlanetCityFacility& facility) {
  const glm::vec2 position = xz(facility.local_position);
  const auto node = graph.attachment_node(position, footprint.depth_m, footprint.width_m, /*outer_only=*/false);
  // The second check also keeps the division by the distance below away from zero.
  if (!node || !are_apart(position, graph.nodes[*node].position)) return;

  const glm::vec2 to_node = graph.nodes[*node].position - position;
  const float distance_m = glm::length(to_node);
  // The gap is 45% of the way but no more than 24 m. From 40 m away the street stops 18 m short,
  // and from 100 m it stops 24 m short.
  const glm::vec2 end = position + to_node / distance_m * std::min(access_gap_share * distance_m, longest_access_gap_m);
  const std::string name = fmt::format("facility:{:016x}:access", facility.facility_id.value);
  // The index in `node` is still right after `ensure_node`, which only appends.
  graph.add_edge(name, *node,
                 graph.ensure_node(city_scoped_id(graph.city_id, name), end, CityStreetNodeKind::FacilityAccess));
}

}  // namespace

CityStreetGraph lay_out_streets(const CityPlan& plan, std::span<const ApproachCluster> clusters,
                                std::span<const PlanetCityFacility> facilities) {
  // The city's id is set first because the names of all nodes are built from it.
  CityStreetGraph graph{.city_id = plan.settlement.id};
  draw_layout(plan, graph);
  for (const ApproachCluster& cluster : clusters) add_approach_street(graph, plan.footprint, cluster);
  for (const PlanetCityFacility& facility : facilities) add_access_street(graph, plan.footprint, facility);
  // Comes last because approach and access streets run straight to their node and may cross others
  // on the way. The graph is moved, as `planarized` uses it up.
  return std::move(graph).planarized();
}

}  // namespace engine::worldgen
