/*
 * Imposes a ready-made weather pattern around a point by pulling nearby columns toward the
 * scenario's values. `initialize_scenario` gives each column a weight that falls with distance,
 * and `impose_on_column` applies it to pressure, air mass, heat, water, wind and turbulence. The
 * work is done on a copy of the current buffer, which replaces the state only after it has been
 * quantized and validated. A failure therefore leaves the state and its revision as they were.
 */
#include "atmosphere/scenarios.hpp"

#include <algorithm>

#include "atmosphere/system.hpp"

namespace engine::atmosphere {
namespace {

/// The weather at a scenario's centre, and how far it reaches.
struct WeatherScenarioParameters {
  double radius_m;
  float pressure_pa;
  float potential_temperature_k;
  float specific_humidity;
  float cloud_liquid;
  float wind_m_s;
  float turbulence;
};

// The rows must keep the order of `WeatherScenario`, whose value is used as the index.
constexpr std::array<WeatherScenarioParameters, 6> scenario_parameters{{
    {24'000.0, 102'200.0f, 289.0f, 0.004f, 0.0f, 2.0f, 0.2f},      // Clear
    {28'000.0, 100'800.0f, 285.0f, 0.010f, 0.0014f, 5.0f, 1.0f},   // Overcast
    {30'000.0, 99'900.0f, 283.0f, 0.014f, 0.0025f, 8.0f, 3.0f},    // Rain
    {28'000.0, 100'000.0f, 268.0f, 0.004f, 0.0018f, 7.0f, 2.5f},   // Snow
    {34'000.0, 98'400.0f, 287.0f, 0.016f, 0.0032f, 18.0f, 12.0f},  // Storm
    {40'000.0, 95'000.0f, 296.0f, 0.019f, 0.004f, 34.0f, 24.0f},   // Hurricane
}};

constexpr double min_weight = 1e-6;
constexpr double max_imposed_cloud = 0.02;
constexpr double temperature_fade_layers = 7.0;
constexpr double wind_fade_layers = 8.0;

/// Clockwise around the centre, and due east at the centre itself.
glm::dvec2 swirl_direction(const glm::dvec2& to_center_m) {
  // Within 1 m of the centre the direction is ill-defined, and at the centre the division would be
  // by zero.
  if (length_squared(to_center_m) <= 1.0) return {1.0, 0.0};
  return glm::dvec2(-to_center_m.y, to_center_m.x) / glm::length(to_center_m);
}

void impose_on_column(AtmosphereBuffer& air, std::size_t column, const WeatherScenarioParameters& target, double weight,
                      const glm::dvec2& swirl) {
  const double old_pressure_pa = std::max(air.surface_pressure_pa[column], 1.0);
  air.surface_pressure_pa[column] = (target.pressure_pa - old_pressure_pa) * weight + old_pressure_pa;
  // Air mass follows surface pressure: pulling 101,000 Pa halfway to 95,000 Pa gives 98,000 Pa,
  // and each layer keeps about 0.970 of its mass.
  const double mass_ratio = air.surface_pressure_pa[column] / old_pressure_pa;

  for (std::size_t layer = 0; layer < layer_count; ++layer) {
    const std::size_t cell = cell_index(column, layer);
    const auto height = static_cast<double>(layer);
    // Wind and temperature fade with height, by a factor of e per 8 and 7 layers, while humidity,
    // cloud and turbulence use the same weight in every layer.
    const double wind_weight = std::exp(height / -wind_fade_layers) * weight;
    air.air_mass_kg_m2[cell] *= mass_ratio;
    air.potential_temperature_k[cell] += (target.potential_temperature_k - air.potential_temperature_k[cell]) * weight *
                                         std::exp(height / -temperature_fade_layers);
    air.specific_humidity[cell] += (target.specific_humidity - air.specific_humidity[cell]) * weight;
    // Cloud is added to what is there, not blended toward the target, so the cap stops repeated
    // scenarios from piling it up.
    air.cloud_liquid[cell] = std::min(air.cloud_liquid[cell] + target.cloud_liquid * weight, max_imposed_cloud);
    air.wind_east_m_s[cell] += (swirl.x * target.wind_m_s - air.wind_east_m_s[cell]) * wind_weight;
    air.wind_north_m_s[cell] += (swirl.y * target.wind_m_s - air.wind_north_m_s[cell]) * wind_weight;
    air.turbulence[cell] += target.turbulence * weight;
  }
}

}  // namespace

Result<WeatherScenarioOutcome> CoupledAtmosphere::initialize_scenario(WeatherScenario scenario,
                                                                      const glm::dvec2& center_xz_m) {
  if (!topology.covers(center_xz_m)) {
    return failure("weather scenario center must be finite and inside the atmosphere patch");
  }
  const WeatherScenarioParameters& target = scenario_parameters[static_cast<std::size_t>(scenario)];
  // At the largest revision the sum stays put instead of wrapping to 0.
  WeatherScenarioOutcome outcome{
      .revision_before = state.revision, .revision_after = saturating_add(state.revision, 1), .scenario = scenario};

  AtmosphereBuffer imposed = state.current;
  for (std::size_t column = 0; column < topology.cells.size(); ++column) {
    const AtmosphereCellGeometry& place = topology.cells[column];
    const glm::dvec2 to_center_m = center_xz_m - glm::dvec2(place.local_x_m, place.local_z_m);
    // The fourth power keeps the core flat and the edge steep: 0.94 at half the radius, 0.37 at
    // the radius, and below `min_weight` from about 1.93 radii, which is some 46 km for a radius
    // of 24 km.
    const double weight = std::exp(-squared(squared(glm::length(to_center_m) / target.radius_m)));
    if (weight < min_weight) continue;
    impose_on_column(imposed, column, target, weight, swirl_direction(to_center_m));
    ++outcome.columns_affected;
  }
  // Quantizing comes before validation, so the values that are checked are the very ones that are
  // stored.
  imposed.quantize_in_place();
  QM_TRY(validate_weather(imposed, surface_cells));

  state.current = std::move(imposed);
  state.scratch.reset();
  state.revision = outcome.revision_after;
  return outcome;
}

}  // namespace engine::atmosphere
