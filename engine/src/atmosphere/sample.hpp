#pragma once

#include <cstdint>

#include "support/schema.hpp"

namespace engine::atmosphere {

/// The air at one point and pressure level. Water is in kg per kg of air.
struct AtmospherePointSample {
  std::uint64_t revision = 0;
  std::uint64_t simulated_time_ns = 0;
  double pressure_pa = 0.0;
  double temperature_k = 0.0;
  double potential_temperature_k = 0.0;
  double specific_humidity = 0.0;
  double relative_humidity = 0.0;  ///< 1 at saturation, at most 2
  double cloud_liquid = 0.0;
  double rain_water = 0.0;
  double cloud_ice = 0.0;
  double wind_east_m_s = 0.0;
  double wind_north_m_s = 0.0;
  double turbulence = 0.0;
  double air_density_kg_m3 = 0.0;
};

/// The weather at a point: its air, and the surface below.
struct CoupledAtmosphereSample {
  bool over_water = false;
  double sea_surface_temperature_k = 0.0;  ///< means nothing unless `over_water`
  AtmospherePointSample atmosphere;
  double surface_temperature_k = 0.0;
  double water_fraction = 0.0;
  double sea_ice_fraction = 0.0;
  double surface_elevation_m = 0.0;
  double precipitation_rate_kg_m2_s = 0.0;
  double downward_shortwave_w_m2 = 0.0;
  double surface_enthalpy_flux_w_m2 = 0.0;
};

/// As gauges and players see a temperature: in single precision.
inline float celsius(double temperature_k) { return static_cast<float>(temperature_k) - 273.15f; }

inline constexpr float warmest_snow_c = 0.5f;

enum class PrecipitationKind { None, Rain, Snow };

constexpr auto schema_of(schema::Of<PrecipitationKind>) { return schema::enumeration("None", "Rain", "Snow"); }

double precipitation_mm_h(const CoupledAtmosphereSample& sample);

PrecipitationKind precipitation_kind(const CoupledAtmosphereSample& sample);

}  // namespace engine::atmosphere
