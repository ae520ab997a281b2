/*
 * Grades a sample's precipitation as none, rain or snow, from its rate and its air temperature.
 */
#include "atmosphere/sample.hpp"

#include "support/numbers.hpp"

namespace engine::atmosphere {

// One kg of water per m² lies 1 mm deep, so 0.0005 kg/m²/s is 1.8 mm/h.
double precipitation_mm_h(const CoupledAtmosphereSample& sample) {
  return max_number(sample.precipitation_rate_kg_m2_s * 3600.0, 0.0);
}

PrecipitationKind precipitation_kind(const CoupledAtmosphereSample& sample) {
  constexpr float trace_mm_h = 0.001f;
  if (precipitation_mm_h(sample) <= trace_mm_h) return PrecipitationKind::None;
  return celsius(sample.atmosphere.temperature_k) <= warmest_snow_c ? PrecipitationKind::Snow : PrecipitationKind::Rain;
}

}  // namespace engine::atmosphere
