/*
 * Works out the heat, moisture and drag exchanged between a surface and the air above it.
 * `bulk_surface_exchange` multiplies a temperature difference, a humidity difference or the wind
 * by air density, a gusty wind speed and a coefficient that depends on that speed. Heat and
 * moisture count as positive upward. Temperature and pressure of the air must be above zero, since
 * both end up in divisors.
 */
#include "atmosphere/thermodynamics.hpp"

#include "atmosphere/air.hpp"
#include "support/vectors.hpp"

namespace engine::atmosphere {
namespace {

constexpr SaturationCurve<double> saturation_over_ice{611.15, 22.452, 272.55};
constexpr double gravity_times_air_height_m2_s2 = 9.80665 * 10.0;

/// Warm air over a cold surface damps the exchange, and cold air over a warm one stirs it.
double stability_factor(const BulkExchangeInput& input, double speed_m_s) {
  // Positive when the air is warmer than the surface. With air at 280 K, the surface at 275 K and
  // 5 m/s this is about 0.07.
  const double richardson = (input.air_temperature_k - input.surface_temperature_k) * gravity_times_air_height_m2_s2 /
                            (squared(speed_m_s) * input.air_temperature_k);
  // Both branches give 1 at zero, so the factor has no jump there. A value of 0.07 damps the
  // exchange to about 0.59, and -0.07 raises it to about 1.46.
  return std::clamp(richardson >= 0.0 ? 1.0 / (1.0 + 10.0 * richardson) : std::sqrt(1.0 - 16.0 * richardson), 0.25,
                    2.5);
}

double humidity_at_surface(const BulkExchangeInput& input) {
  const SaturationCurve<double>& curve = input.ice_surface ? saturation_over_ice : saturation_over_water<double>;
  // The cap on vapour pressure keeps the divisor below positive: at the cap it is still about
  // 0.626 of the air pressure.
  const double vapour_pa =
      std::min(curve.pressure_pa(input.surface_temperature_k - zero_celsius_k), 0.99 * input.pressure_pa);
  return 0.622 * vapour_pa / (input.pressure_pa - 0.378 * vapour_pa);
}

double vaporization_heat_j_kg(double temperature_k) { return 2'501'000.0 - 2370.0 * (temperature_k - zero_celsius_k); }

double moisture_coefficient(double speed_m_s) { return std::clamp((1.1 + 0.015 * speed_m_s) * 0.001, 0.0011, 0.0016); }
double heat_coefficient(double speed_m_s) { return std::clamp((0.9 + 0.012 * speed_m_s) * 0.001, 0.0009, 0.0014); }
// At 25 m/s the line reaches 0.75 + 0.067 * 25 = 2.425, so it meets the constant without a jump.
double drag_coefficient(double speed_m_s) { return speed_m_s <= 25.0 ? (0.75 + 0.067 * speed_m_s) * 0.001 : 0.002425; }

}  // namespace

BulkExchangeFluxes bulk_surface_exchange(const BulkExchangeInput& input) {
  const double wind_m_s = glm::length(input.wind_m_s);
  // Adding 1 under the root keeps this speed at 1 m/s or more. Heat and moisture can still pass in
  // calm air, and the stability factor does not divide by zero.
  const double gusty_m_s = std::sqrt(squared(wind_m_s) + 1.0);
  const double stability = stability_factor(input, gusty_m_s);
  const double density_kg_m3 = input.pressure_pa / (dry_air_gas_constant_j_kg_k * input.air_temperature_k *
                                                    (1.0 + 0.61 * std::max(input.specific_humidity, 0.0)));

  double evaporation_kg_m2_s = moisture_coefficient(gusty_m_s) * density_kg_m3 * stability * gusty_m_s *
                               (humidity_at_surface(input) - input.specific_humidity);
  // Only evaporation is held back by how wet the ground is. Dew, which is negative, settles at the
  // full rate even where availability is 0.
  if (evaporation_kg_m2_s > 0.0) evaporation_kg_m2_s *= std::clamp(input.moisture_availability, 0.0, 1.0);

  // One of the two speeds is the wind without gusts, so the stress falls to zero in still air.
  const auto stress_n_m2 = static_cast<float>(drag_coefficient(gusty_m_s) * density_kg_m3 * gusty_m_s * wind_m_s);
  return {.sensible_heat_w_m2 = (input.surface_temperature_k - input.air_temperature_k) * stability * density_kg_m3 *
                                air_heat_capacity_j_kg_k * heat_coefficient(gusty_m_s) * gusty_m_s,
          .latent_heat_w_m2 = evaporation_kg_m2_s * vaporization_heat_j_kg(input.surface_temperature_k),
          .evaporation_kg_m2_s = evaporation_kg_m2_s,
          .stress_n_m2 = stress_n_m2 * normalize_or_zero(input.wind_m_s)};
}

}  // namespace engine::atmosphere
