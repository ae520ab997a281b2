/*
 * Advances the soil and snow of one column by explicit steps from given fluxes. Heat is stored
 * relative to the freezing point, so its sign tells whether snow can melt.
 */
#include "atmosphere/land.hpp"

namespace engine::atmosphere {
namespace {

constexpr double soil_resistance_m2_k_w = 0.1;
constexpr double dry_soil_kg_m2 = 30.0;
constexpr double soaked_soil_kg_m2 = 150.0;  ///< the rest runs off

}  // namespace

double soil_wetness(const CoupledSurfaceCell& cell) {
  // Halfway between the limits, 90 kg/m2, gives 0.5.
  return std::clamp((cell.soil_water_kg_m2 - dry_soil_kg_m2) / (soaked_soil_kg_m2 - dry_soil_kg_m2), 0.0, 1.0);
}

void step_land_column(CoupledSurfaceCell& cell, const LandColumnForcing& forcing, double dt_s) {
  ensure(std::isfinite(dt_s) && dt_s > 0.0, "assertion failed: dt_s.is_finite() && dt_s > 0.0");
  const auto in_step = [&](double rate_kg_m2_s) { return std::max(rate_kg_m2_s * dt_s, 0.0); };

  const double sinking_w_m2 =
      (cell.upper_soil_temperature_k() - cell.deep_soil_temperature_k()) / soil_resistance_m2_k_w;
  // The upper layer loses this same amount below, so conduction only moves heat between the two.
  cell.soil_deep_heat_j_m2 += dt_s * sinking_w_m2;
  cell.snow_water_kg_m2 += in_step(forcing.snow_kg_m2_s);

  double gain_j_m2 = (forcing.absorbed_shortwave_w_m2 + forcing.net_longwave_w_m2 - forcing.sensible_heat_w_m2 -
                      forcing.latent_heat_w_m2 - sinking_w_m2) *
                     dt_s;
  // Melting uses up heat before the soil can warm: while snow remains, the upper layer ends at
  // zero heat. Snow that fell in this step is already included, and the melt water counts towards
  // the limit on soil water.
  if (const double thaw_j_m2 = cell.soil_upper_heat_j_m2 + gain_j_m2; thaw_j_m2 > 0.0 && cell.snow_water_kg_m2 > 0.0) {
    const double melt_kg_m2 = std::min(thaw_j_m2 / ice_fusion_heat_j_kg, cell.snow_water_kg_m2);
    cell.snow_water_kg_m2 -= melt_kg_m2;
    cell.soil_water_kg_m2 += melt_kg_m2;
    gain_j_m2 -= melt_kg_m2 * ice_fusion_heat_j_kg;
  }
  cell.soil_upper_heat_j_m2 += gain_j_m2;
  cell.soil_water_kg_m2 =
      std::clamp(in_step(forcing.rain_kg_m2_s) + cell.soil_water_kg_m2 - in_step(forcing.evaporation_kg_m2_s), 0.0,
                 soaked_soil_kg_m2);
}

}  // namespace engine::atmosphere
