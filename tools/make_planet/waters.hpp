#pragma once

#include "climate.hpp"

namespace make_planet {

/// The land once the rain has found its way to the sea.
struct Waters {
  Field ground_m;  ///< hollows are silted up, unless they hold a lake
  Field water_level_m;
  std::vector<std::uint32_t> lake_id;  ///< 0 for none
  Field drainage_area_m2;
  Field river_flow_m3_s;
  Field proximity;  ///< 1 on open water, and nothing two cells inland
};

Waters make_waters(const Terrain& terrain, const Climate& climate);

}  // namespace make_planet
