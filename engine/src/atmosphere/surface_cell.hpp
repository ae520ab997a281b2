#pragma once

#include <algorithm>
#include <span>

#include "atmosphere/air.hpp"
#include "support/result.hpp"
#include "support/schema.hpp"

namespace engine::atmosphere {

inline constexpr double upper_soil_heat_capacity_j_m2_k = 200'000.0;
inline constexpr double deep_soil_heat_capacity_j_m2_k = 2'000'000.0;
inline constexpr double sea_water_heat_capacity_j_kg_k = 3990.0;
inline constexpr double ice_fusion_heat_j_kg = 334'000.0;
inline constexpr double full_ice_cover_kg_m2 = 458.5;
inline constexpr double min_water_depth_m = 10.0;
inline constexpr double max_water_depth_m = 200.0;
inline constexpr double length_quantum_m = 1e-6;
inline constexpr double precipitation_quantum = 1e-9;

/// What lies under one column. It has both soil and sea, and `water_fraction` says how much each counts. Heat is
/// measured from 0 °C. A new cell has half-soaked soil, and a 30 m mixed layer over 170 m of water at 35 g/kg of salt.
struct CoupledSurfaceCell {
  double upper_soil_temperature_k() const {
    return soil_upper_heat_j_m2 / upper_soil_heat_capacity_j_m2_k + zero_celsius_k;
  }
  double deep_soil_temperature_k() const {
    return soil_deep_heat_j_m2 / deep_soil_heat_capacity_j_m2_k + zero_celsius_k;
  }
  double sea_surface_temperature_k() const {
    return water_temperature_k(ocean_mixed_heat_j_m2, ocean_mixed_mass_kg_m2);
  }
  double deep_sea_temperature_k() const { return water_temperature_k(ocean_deep_heat_j_m2, ocean_deep_mass_kg_m2); }
  double ice_fraction() const { return std::clamp(sea_ice_kg_m2 / full_ice_cover_kg_m2, 0.0, 1.0); }

  /// Snaps every field to its grid.
  void quantize_in_place();

  bool operator==(const CoupledSurfaceCell&) const = default;

  double soil_upper_heat_j_m2 = 0.0;
  double soil_deep_heat_j_m2 = 0.0;
  double soil_water_kg_m2 = 75.0;
  double snow_water_kg_m2 = 0.0;

  double ocean_mixed_heat_j_m2 = 0.0;
  double ocean_deep_heat_j_m2 = 0.0;
  double ocean_mixed_mass_kg_m2 = 30'750.0;
  double ocean_deep_mass_kg_m2 = 174'250.0;
  double ocean_mixed_salt_kg_m2 = 1076.25;
  double ocean_deep_salt_kg_m2 = 6098.750000000001;
  double ocean_mixed_depth_m = 30.0;
  double sea_ice_kg_m2 = 0.0;
  double sea_ice_temperature_k = 271.2276986588589;  ///< the freezing point while there is no ice
  double sea_ice_snow_kg_m2 = 0.0;

  double surface_elevation_m = 0.0;
  double water_fraction = 0.0;
  double water_depth_m = min_water_depth_m;
  double land_albedo = 0.0;

  double surface_enthalpy_flux_w_m2 = 0.0;  ///< sensible and latent heat, upward
  double rain_accumulated_kg_m2 = 0.0;      ///< fallen since the last surface exchange
  double snow_accumulated_kg_m2 = 0.0;
  double rain_rate_kg_m2_s = 0.0;
  double snow_rate_kg_m2_s = 0.0;
  double precipitation_rate_kg_m2_s = 0.0;
  double downward_shortwave_w_m2 = 0.0;

 private:
  static double water_temperature_k(double heat_j_m2, double mass_kg_m2) {
    return heat_j_m2 / (std::max(mass_kg_m2, 1.0) * sea_water_heat_capacity_j_kg_k) + zero_celsius_k;
  }
};

constexpr auto schema_of(schema::Of<CoupledSurfaceCell>) {
  using Self = CoupledSurfaceCell;
  return schema::record(
      "CoupledSurfaceCell", QM_FIELD(soil_upper_heat_j_m2), QM_FIELD(soil_deep_heat_j_m2), QM_FIELD(soil_water_kg_m2),
      QM_FIELD(snow_water_kg_m2), QM_FIELD(ocean_mixed_heat_j_m2), QM_FIELD(ocean_deep_heat_j_m2),
      QM_FIELD(ocean_mixed_mass_kg_m2), QM_FIELD(ocean_deep_mass_kg_m2), QM_FIELD(ocean_mixed_salt_kg_m2),
      QM_FIELD(ocean_deep_salt_kg_m2), QM_FIELD(ocean_mixed_depth_m), QM_FIELD(sea_ice_kg_m2),
      QM_FIELD(sea_ice_temperature_k), QM_FIELD(sea_ice_snow_kg_m2), QM_FIELD(surface_elevation_m),
      QM_FIELD(water_fraction), QM_FIELD(water_depth_m), QM_FIELD(land_albedo), QM_FIELD(surface_enthalpy_flux_w_m2),
      QM_FIELD(rain_accumulated_kg_m2), QM_FIELD(snow_accumulated_kg_m2), QM_FIELD(rain_rate_kg_m2_s),
      QM_FIELD(snow_rate_kg_m2_s), QM_FIELD(precipitation_rate_kg_m2_s), QM_FIELD(downward_shortwave_w_m2));
}

Result<> validate_surface_cells(std::span<const CoupledSurfaceCell> cells);

/// Whether `validate_surface_cells` would find nothing wrong with these cells.
bool are_sound(std::span<const CoupledSurfaceCell> cells);

}  // namespace engine::atmosphere
