#pragma once

#include <glm/vec2.hpp>

#include "atmosphere/surface_cell.hpp"

namespace engine::atmosphere {

/// What reaches the water of a column in one step. Fluxes are per square metre of the whole column.
struct OceanColumnForcing {
  double heat_flux_w_m2 = 0.0;       ///< into the mixed layer
  double deep_shortwave_w_m2 = 0.0;  ///< sunlight that passes below it
  double rain_kg_m2_s = 0.0;
  double snow_kg_m2_s = 0.0;
  double evaporation_kg_m2_s = 0.0;
  glm::vec2 stress_n_m2;
  double wind_speed_m_s = 0.0;
  double water_depth_m = 0.0;
  double dt_s = 0.0;
};

/// Advances a cell's mixed layer, deep layer and sea ice.
void step_ocean_column(CoupledSurfaceCell& cell, const OceanColumnForcing& forcing);

}  // namespace engine::atmosphere
