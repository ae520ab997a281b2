#pragma once

#include <span>
#include <vector>

#include "worldgen/city/plan.hpp"
#include "worldgen/city/street_graph.hpp"

namespace engine::worldgen {

/// A city's streets as roads, with two endpoints for each.
struct CityStreets {
  std::vector<roads::RoadDefinition> roads;
  std::vector<PlanetCityRoadEndpoint> endpoints;
};

/// One gently bowed road for each edge of the graph, built to the standard of the city's country.
CityStreets compile_streets(const CityPlan& plan, const CityStreetGraph& graph);

/// The height of a street's bed, which lies a little above the terrain.
float terrain_following_road_height(const planet::PlanetLocalFrame& frame, const glm::vec2& point);

/// The centre line of a street that was graded from `points`. It stops short of both ends.
roads::RoadMarking street_centre_line(std::span<const glm::vec3> points, const roads::SplineDefinition& spline);

}  // namespace engine::worldgen
