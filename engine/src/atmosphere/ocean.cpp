/*
 * Advances one water column by a time step: a mixed layer, the deep layer under it, and the sea
 * ice on top. `step_ocean_column` first moves the boundary between the two layers, then adds heat,
 * rain and snow and takes off evaporation. `balance_ice` comes last because it splits water from
 * ice by the mass, heat and salt that the earlier steps leave behind. All amounts are per square
 * metre of column and are changed in place in the cell.
 */
#include "atmosphere/ocean.hpp"

#include "support/numbers.hpp"

namespace engine::atmosphere {
namespace {

constexpr double sea_water_density_kg_m3 = 1025.0;
constexpr double ice_heat_capacity_j_kg_k = 2100.0;
constexpr double stratification_n_m3_k = 2.01036325;  ///< gravity, times thermal expansion, times density
constexpr double min_mixed_depth_m = 10.0;
constexpr double calm_mixed_depth_m = 30.0;
constexpr double max_mixed_depth_m = 150.0;
constexpr double calming_time_s = 432'000.0;
constexpr double max_entrainment_m_s = 0.0005;
constexpr double min_liquid_kg_m2 = 1.0;

/// Wind stirs the mixed layer deeper, against the warmth that keeps it afloat.
double mixed_depth_change_m(const CoupledSurfaceCell& cell, const OceanColumnForcing& forcing) {
  const double depth_m = cell.ocean_mixed_depth_m;
  // Water shallower than 10 m still counts as 10 m deep, so the limits of the last clamp cannot
  // cross.
  const double deepest_m = std::clamp(forcing.water_depth_m, min_mixed_depth_m, max_mixed_depth_m);
  // The floor of 0.25 K keeps the resistance above zero when the deep water is as warm as the
  // surface or warmer.
  const double contrast_k = std::max(cell.sea_surface_temperature_k() - cell.deep_sea_temperature_k(), 0.25);
  const double stirring_w_m2 =
      0.2 * std::hypot(forcing.stress_n_m2.x, forcing.stress_n_m2.y) * std::max(forcing.wind_speed_m_s, 0.0);
  const double resistance_n_m2 = stratification_n_m3_k * contrast_k * std::max(depth_m, min_mixed_depth_m);
  // A stress of 0.1 N/m² at 10 m/s stirs with 0.2 W/m². Against 10 K of contrast and 30 m of
  // depth, a resistance of about 603 N/m², that deepens the layer by 0.00033 m/s.
  const double entrainment_m_s = std::clamp(stirring_w_m2 / resistance_n_m2, 0.0, max_entrainment_m_s);
  return std::clamp(((calm_mixed_depth_m - depth_m) / calming_time_s + entrainment_m_s) * forcing.dt_s,
                    min_mixed_depth_m - depth_m, deepest_m - depth_m);
}

void deepen_mixed_layer(CoupledSurfaceCell& cell, double change_m) {
  const bool deepens = change_m > 0.0;
  const double source_kg_m2 = deepens ? cell.ocean_deep_mass_kg_m2 : cell.ocean_mixed_mass_kg_m2;
  // Deepening by 2 m takes in 2050 kg/m², which is 1% of a deep layer of 205,000 kg/m². Mass, heat
  // and salt all move by this one share, so the layer that gives keeps its temperature and
  // salinity, and the sum of both layers stays the same.
  const double share = std::min(1.0, std::abs(change_m) * sea_water_density_kg_m3 / std::max(source_kg_m2, 1.0));
  const auto exchange = [&](double& mixed, double& deep) {
    const double raised = deepens ? share * deep : -share * mixed;
    mixed += raised;
    deep -= raised;
  };
  exchange(cell.ocean_mixed_mass_kg_m2, cell.ocean_deep_mass_kg_m2);
  exchange(cell.ocean_mixed_heat_j_m2, cell.ocean_deep_heat_j_m2);
  exchange(cell.ocean_mixed_salt_kg_m2, cell.ocean_deep_salt_kg_m2);
  cell.ocean_mixed_depth_m += change_m;
}

void exchange_fresh_water(CoupledSurfaceCell& cell, const OceanColumnForcing& forcing) {
  const auto in_step = [&](double rate_kg_m2_s) { return std::max(rate_kg_m2_s, 0.0) * forcing.dt_s; };
  const double snow_on_ice_kg_m2 = cell.ice_fraction() * in_step(forcing.snow_kg_m2_s);
  cell.sea_ice_snow_kg_m2 += snow_on_ice_kg_m2;
  // Salt is left alone, so rain freshens the layer and evaporation makes it saltier. The floor on
  // the mass keeps the division in `freezing_point_k` finite.
  cell.ocean_mixed_mass_kg_m2 =
      std::max(cell.ocean_mixed_mass_kg_m2 + in_step(forcing.rain_kg_m2_s) + in_step(forcing.snow_kg_m2_s) -
                   snow_on_ice_kg_m2 - in_step(forcing.evaporation_kg_m2_s),
               min_liquid_kg_m2);
}

double freezing_point_k(const CoupledSurfaceCell& cell) {
  // In grams of salt per kg of water; 35 lowers the freezing point by about 1.92 K. The floor at 0
  // protects the square root.
  const double salinity = std::max(1000.0 * cell.ocean_mixed_salt_kg_m2 / cell.ocean_mixed_mass_kg_m2, 0.0);
  return zero_celsius_k - 0.0575 * salinity + 0.001710523 * (salinity * std::sqrt(salinity)) -
         0.0002154996 * squared(salinity);
}

// Heat is counted from liquid water at `zero_celsius_k`, so ice at that temperature already holds
// minus its heat of fusion.
double ice_enthalpy_j_kg(double temperature_k) {
  return ice_heat_capacity_j_kg_k * (temperature_k - zero_celsius_k) - ice_fusion_heat_j_kg;
}

/// Splits the mixed layer and its ice into the water and the ice that their joint heat allows.
void balance_ice(CoupledSurfaceCell& cell) {
  const double freezing_k = freezing_point_k(cell);
  const double water_j_kg = sea_water_heat_capacity_j_kg_k * (freezing_k - zero_celsius_k);
  const double ice_j_kg = ice_enthalpy_j_kg(freezing_k);
  const double mass_kg_m2 = cell.ocean_mixed_mass_kg_m2 + cell.sea_ice_kg_m2;
  const double heat_j_m2 =
      cell.ocean_mixed_heat_j_m2 + cell.sea_ice_kg_m2 * ice_enthalpy_j_kg(cell.sea_ice_temperature_k);
  const bool is_open = heat_j_m2 >= water_j_kg * mass_kg_m2;
  const bool is_frozen_through = !is_open && heat_j_m2 <= ice_j_kg * mass_kg_m2;

  if (is_open) {
    cell.sea_ice_kg_m2 = 0.0;
  } else if (is_frozen_through) {
    cell.sea_ice_kg_m2 = std::max(mass_kg_m2 - min_liquid_kg_m2, 0.0);
  } else {
    // Heat a quarter of the way from all water to all ice, both at the freezing point, makes a
    // quarter of the mass ice.
    cell.sea_ice_kg_m2 = std::min((water_j_kg * mass_kg_m2 - heat_j_m2) / (water_j_kg - ice_j_kg), mass_kg_m2);
  }
  cell.ocean_mixed_mass_kg_m2 = mass_kg_m2 - cell.sea_ice_kg_m2;
  cell.ocean_mixed_heat_j_m2 = is_open ? heat_j_m2 : cell.ocean_mixed_mass_kg_m2 * water_j_kg;
  cell.sea_ice_temperature_k = freezing_k;
  if (is_frozen_through && cell.sea_ice_kg_m2 > 0.0) {
    const double chill_j_m2 = ice_fusion_heat_j_kg * cell.sea_ice_kg_m2 + (heat_j_m2 - cell.ocean_mixed_heat_j_m2);
    // Inverts `ice_enthalpy_j_kg`: the heat that the remaining liquid does not hold belongs to the
    // ice, and sets how far it cools below freezing.
    cell.sea_ice_temperature_k = chill_j_m2 / (ice_heat_capacity_j_kg_k * cell.sea_ice_kg_m2) + zero_celsius_k;
  }
}

}  // namespace

void step_ocean_column(CoupledSurfaceCell& cell, const OceanColumnForcing& forcing) {
  ensure(std::isfinite(forcing.dt_s) && forcing.dt_s > 0.0,
         "assertion failed: input.dt_s.is_finite() && input.dt_s > 0.0");
  deepen_mixed_layer(cell, mixed_depth_change_m(cell, forcing));
  cell.ocean_mixed_heat_j_m2 += forcing.heat_flux_w_m2 * forcing.dt_s;
  cell.ocean_deep_heat_j_m2 += forcing.deep_shortwave_w_m2 * forcing.dt_s;
  exchange_fresh_water(cell, forcing);
  balance_ice(cell);
}

}  // namespace engine::atmosphere
