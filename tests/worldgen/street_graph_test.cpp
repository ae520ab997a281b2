/*
 * Checks the street graph of a city on small drawings, then the layouts that fill such a graph.
 * Streets are drawn from lines with one-letter node names, made planar, and listed as text, so
 * that a whole result can be compared at once. The other tests ask how gateways merge with nodes,
 * which node a new street attaches to, and where each layout puts its nodes.
 */
#include "worldgen/city/street_graph.hpp"

#include <gmock/gmock.h>

#include "worldgen/city/street_layouts.hpp"

namespace {

using namespace engine::worldgen;
using enum CityStreetNodeKind;

/// A street whose nodes are named by the two letters of its id.
struct Line {
  std::string id;
  glm::vec2 from, to;
};

// Lines that share a letter share a node, because ensure_node gives back the node that already has
// the id.
CityStreetGraph drawing_of(const std::vector<Line>& lines) {
  CityStreetGraph graph{.city_id = {0x2A}};
  for (const auto& [id, from, to] : lines) {
    const std::size_t first = graph.ensure_node(id.substr(0, 1), from, Street);
    graph.add_edge(id, first, graph.ensure_node(id.substr(1), to, Street));
  }
  return graph;
}

std::string listing_of(const CityStreetGraph& graph) {
  // Nodes made at intersections have long ids and are shown as a plus sign.
  const auto name = [&](std::size_t node) { return graph.nodes[node].id.size() == 1 ? graph.nodes[node].id : "+"; };
  std::string listing;
  for (const auto& [id, from, to] : graph.edges) listing += fmt::format("{}={}{} ", id, name(from), name(to));
  return listing;
}

TEST(StreetGraph, IsPlanarised) {
  const Line base{"ab", {0, 0}, {100, 0}};
  // In order: a crossing splits both streets; an end 0.01 m past a street splits only that street;
  // a shared end changes nothing; an end 0.9 m from a node merges with it; an overlap is kept
  // once; a stub of 0.5 m beyond a crossing is dropped; a street 14 m away gets a link; a street
  // of 1 m standing apart disappears.
  const std::pair<Line, std::string_view> cases[] = {
      {{"cd", {50, -50}, {50, 50}}, "ab:part:00=a+ ab:part:01=+b cd:part:00=c+ cd:part:01=+d "},
      {{"cd", {50, -0.01}, {50, 50}}, "ab:part:00=ac ab:part:01=cb cd=cd "},
      {{"bc", {100, 0}, {100, 50}}, "ab=ab bc=bc "},
      {{"cd", {100, 0.9}, {100, 50}}, "ab=ab cd=bd "},
      {{"cd", {60, 0}, {150, 0}}, "ab:part:00=ac ab:part:01=cb cd:part:01=bd "},
      {{"cd", {50, -0.5}, {50, 50}}, "ab:part:00=a+ ab:part:01=+b cd:part:01=+d "},
      {{"cd", {110, 10}, {150, 50}}, "ab=ab cd=cd component-link:00=bc "},
      {{"cd", {200, 0}, {201, 0}}, "ab=ab "},
  };
  for (const auto& [line, listing] : cases) EXPECT_EQ(listing_of(drawing_of({base, line}).planarized()), listing);

  // Drawn in the reverse order, yet the id of the intersection still names ab before cd.
  const CityStreetGraph crossroads = drawing_of({cases[0].first, base}).planarized();
  EXPECT_EQ(crossroads.nodes.back().id, "planet:city:000000000000002a:intersection:ab:cd");
  EXPECT_EQ(crossroads.nodes.back().kind, Junction);
}

TEST(StreetGraph, AGatewayTakesOverTheNodeThatItMeets) {
  CityStreetGraph graph = drawing_of({{"ab", {0, 0}, {100, 0}}});
  graph.ensure_node("g", {0.5, 0}, Gateway);
  // Asking again for a known id changes neither its kind nor its place, whatever is passed.
  EXPECT_EQ(graph.nodes[graph.ensure_node("g", {}, Street)].kind, Gateway);

  // The gateway lies 0.5 m from node a. The merged node takes the id and kind of the gateway but
  // stays at x = 0, so the streets do not move.
  const CityStreetNode merged = std::move(graph).planarized().nodes[0];
  EXPECT_EQ(std::tuple(merged.id, merged.kind, merged.position.x), std::tuple("g", Gateway, 0));
}

// Both (-1, 0) and (-20, 0) are 10 m nearer to o than to e, but o already has three streets and
// loses the first point. A fourth street makes it lose the second as well. Node s is then only 5 m
// away and is passed over as a facility access. With outer nodes only, e at 10 m from the centre
// gives way to n at 100 m.
TEST(StreetGraph, AttachesToANearNodeThatIsNotBusy) {
  CityStreetGraph graph = drawing_of({{"oe", {}, {10, 0}}, {"on", {}, {0, 100}}, {"ow", {}, {-100, 0}}});
  const auto attachment = [&](const glm::vec2& point, bool outer_only) {
    return graph.nodes[graph.attachment_node(point, 200, 200, outer_only).value()].id;
  };
  EXPECT_EQ(attachment({-1, 0}, false), "e");
  EXPECT_EQ(attachment({-20, 0}, false), "o");
  EXPECT_EQ(attachment({0, 0}, true), "n");
  graph.add_edge("os", 0, graph.ensure_node("s", {-20, -5}, FacilityAccess));
  EXPECT_EQ(attachment({-20, 0}, false), "e");
}

TEST(StreetLayouts, DrawTheirStreetsAlongTheAxisOfTheCity) {
  // The city points east, so its right-hand side is the south.
  const struct {
    CityStreetLayout layout;
    std::uint64_t name_seed;
    std::size_t streets;
    std::string_view node;
    glm::vec2 position;
  } cases[] = {
      {CityStreetLayout::MainStreet, 0, 7, "branch:00:end", {-80, 55}},
      {CityStreetLayout::Valley, 0, 8, "valley-side:02", {136, -38}},
      {CityStreetLayout::Waterfront, 0, 5, "waterfront:00", {-168, 34}},
      {CityStreetLayout::Grid, 0, 12, "plain:0:0", {-160, 64.8}},
      {CityStreetLayout::Grid, 1, 13, "plain:1:3", {164, 3.28}},
      {CityStreetLayout::Industrial, 0, 8, "industrial:1:2", {160, -64}},
      {CityStreetLayout::Mountain, 0, 10, "contour:00:start", {-153, 38}},
  };
  for (const auto& [layout, name_seed, streets, node, position] : cases) {
    const PlanetSettlementRecord settlement{.name_seed = name_seed};
    const CityPlan plan{.settlement = settlement, .footprint = {pi<float> / 2, 200, 400}, .layout = layout};
    const CityStreetGraph graph = lay_out_streets(plan, {}, {});
    EXPECT_EQ(graph.edges.size(), streets) << node;
    const auto found = std::ranges::find(graph.nodes, city_scoped_id({}, node), &CityStreetNode::id);
    ASSERT_NE(found, graph.nodes.end()) << node;
    // The axis is a float near a right angle, whose cosine is not quite zero, so positions are
    // compared with a tolerance.
    EXPECT_LT(glm::distance(found->position, position), 0.01) << node;
  }
}

}  // namespace
