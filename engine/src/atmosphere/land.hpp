#pragma once

#include "atmosphere/surface_cell.hpp"

namespace engine::atmosphere {

/// What reaches or leaves the land of a column. Fluxes are per square metre of the whole column.
struct LandColumnForcing {
  double absorbed_shortwave_w_m2 = 0.0;
  double net_longwave_w_m2 = 0.0;
  double sensible_heat_w_m2 = 0.0;
  double latent_heat_w_m2 = 0.0;
  double rain_kg_m2_s = 0.0;
  double snow_kg_m2_s = 0.0;
  double evaporation_kg_m2_s = 0.0;
};

/// How freely the soil gives up its water, from 0 to 1.
double soil_wetness(const CoupledSurfaceCell& cell);

/// Advances a cell's two soil layers and its snow.
void step_land_column(CoupledSurfaceCell& cell, const LandColumnForcing& forcing, double dt_s);

}  // namespace engine::atmosphere
