#pragma once

#include <span>
#include <vector>

#include "worldgen/city/compiled_city.hpp"
#include "worldgen/region/vicinity.hpp"

namespace engine::worldgen {

/// Where the roads between cities are wanted, and what they meet there.
struct StrategicRoadSite {
  Vicinity vicinity;
  planet::PlanetLocalFrame frame;
  std::span<const CompiledPlanetCity> cities;  ///< already in `frame`
  std::span<const PlanetTransportCrossing> crossings;
};

/// One road for each run of a national section that passes through the vicinity, from one point before it to one point
/// after. Runs that touch share a route node, and so does a run with the gateway of the city that it ends at.
std::vector<roads::RoadDefinition> compile_strategic_road_sections(const PlanetTransportLink& link,
                                                                   const StrategicRoadSite& site);

}  // namespace engine::worldgen
