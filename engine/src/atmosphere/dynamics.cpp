#include "atmosphere/dynamics.hpp"

#include "atmosphere/layers.hpp"
#include "atmosphere/transport.hpp"

namespace engine::atmosphere {
namespace {

constexpr double min_density_kg_m3 = 0.05;

/// The cap stays one quantum under the limit, so that rounding cannot carry a capped wind over it.
constexpr double wind_quantum_m_s = 0x1p-12;

Result<> validate(const AtmosphereDynamicsConfig& config) {
  const bool is_valid =
      std::ranges::all_of(config.layer_thickness_m, [](double thickness_m) { return thickness_m > 0.0; }) &&
      config.gravity_m_s2 > 0.0 && config.step_ns != 0 && config.max_outflow_fraction > 0.0 &&
      config.max_outflow_fraction <= 0.5 && std::isfinite(config.max_horizontal_wind_m_s) &&
      config.max_horizontal_wind_m_s > 0.0;
  if (!is_valid) return failure("invalid atmosphere dynamics configuration");
  return {};
}

/// What the pressure gradient needs of a column.
struct ColumnWeight {
  double sea_level_pressure_pa;
  Layers density_kg_m3;
};

/// Sets the surface pressures. Densities come from a column's mean layer: nothing refills a layer that thins out, so
/// by its own density it would be driven ever harder and thin ever faster.
void weigh_columns(AtmosphereBuffer& air, std::vector<ColumnWeight>& weights, const AtmosphereGridMetrics& metrics,
                   const AtmosphereDynamicsConfig& config) {
  weights.resize(air.columns);
  for (std::size_t column = 0; column < air.columns; ++column) {
    const double mass_kg_m2 = sum_of(layers_of(air.air_mass_kg_m2, column));
    const double to_sea_level = std::exp(pressure_elevation_m(metrics.surface_elevation_m[column]) / scale_height_m);
    air.surface_pressure_pa[column] = mass_kg_m2 * config.gravity_m_s2;
    weights[column] = {.sea_level_pressure_pa = air.surface_pressure_pa[column] * to_sea_level,
                       .density_kg_m3 = by_layer([&](std::size_t layer) {
                         return std::max(mass_kg_m2 / layer_count / config.layer_thickness_m[layer], min_density_kg_m3);
                       })};
  }
}

void apply_pressure_gradient(AtmosphereBuffer& air, const std::vector<ColumnWeight>& weights,
                             const AtmosphereGridMetrics& metrics, const AtmosphereDynamicsConfig& config) {
  const double dt_s = seconds_of(config.step_ns);
  for (const AtmosphereEdge& edge : metrics.edges) {
    const double rise_pa = weights[edge.cell_b].sea_level_pressure_pa - weights[edge.cell_a].sea_level_pressure_pa;
    const double push_n_m3 = -config.pressure_gradient_factor * (rise_pa / edge.center_distance_m);
    for (const std::size_t column : {edge.cell_a, edge.cell_b}) {
      const Layers acceleration =
          by_layer([&](std::size_t layer) { return push_n_m3 / weights[column].density_kg_m3[layer]; });
      const auto gain_along = [&](double normal) {
        return by_layer([&](std::size_t layer) { return normal * acceleration[layer] * dt_s; });
      };
      add_to_column(air.wind_east_m_s, column, gain_along(edge.normal_ab.x));
      add_to_column(air.wind_north_m_s, column, gain_along(edge.normal_ab.y));
    }
  }
}

/// Turns the wind to the right in the north and to the left in the south, keeping its speed.
void apply_rotation(AtmosphereBuffer& air, const AtmosphereGridMetrics& metrics,
                    const AtmosphereDynamicsConfig& config) {
  const double dt_s = seconds_of(config.step_ns);
  for (std::size_t column = 0; column < air.columns; ++column) {
    const double turn_rad = std::sin(metrics.cell_latitude_rad[column]) * (2.0 * config.rotation_rate_rad_s) * dt_s;
    const double sine = std::sin(turn_rad), cosine = std::cos(turn_rad);
    for (std::size_t cell = cell_index(column, 0); cell < cell_index(column + 1, 0); ++cell) {
      const double east = air.wind_east_m_s[cell], north = air.wind_north_m_s[cell];
      air.wind_east_m_s[cell] = east * cosine + north * sine;
      air.wind_north_m_s[cell] = north * cosine - east * sine;
    }
  }
}

QM_WIDE_VECTORS void apply_pressure_and_rotation(AtmosphereBuffer& air, const AtmosphereGridMetrics& metrics,
                                                 const AtmosphereDynamicsConfig& config) {
  thread_local std::vector<ColumnWeight> weights;
  weigh_columns(air, weights, metrics, config);
  apply_pressure_gradient(air, weights, metrics, config);
  apply_rotation(air, metrics, config);
}

/// Trades a share of the thinner layer's air across each interface, from the ground up.
void mix_column(AtmosphereBuffer& air, std::size_t column, double share) {
  using Carried = std::array<double, carried_fields.size()>;
  std::array<double*, carried_fields.size()> values;
  Carried below;
  for (std::size_t field = 0; field < values.size(); ++field) {
    values[field] = &(air.*carried_fields[field])[cell_index(column, 0)];
    below[field] = values[field][0];
  }
  const LayersView mass_kg_m2 = layers_of(air.air_mass_kg_m2, column);
  for (std::size_t upper = 1; upper < layer_count; ++upper) {
    const double below_kg_m2 = std::max(mass_kg_m2[upper - 1], min_air_mass_kg_m2);
    const double above_kg_m2 = std::max(mass_kg_m2[upper], min_air_mass_kg_m2);
    const double traded_kg_m2 = std::min(below_kg_m2, above_kg_m2) * share;
    Carried above;
    for (std::size_t field = 0; field < values.size(); ++field) above[field] = values[field][upper];
    for (std::size_t field = 0; field < values.size(); ++field) {
      const double sinking = (above[field] - below[field]) * traded_kg_m2;
      below[field] += sinking / below_kg_m2;
      above[field] -= sinking / above_kg_m2;
    }
    for (std::size_t field = 0; field < values.size(); ++field) values[field][upper - 1] = below[field];
    below = above;
  }
  for (std::size_t field = 0; field < values.size(); ++field) values[field][layer_count - 1] = below[field];
}

QM_WIDE_VECTORS void mix_layers_and_drag(AtmosphereBuffer& air, const AtmosphereDynamicsConfig& config) {
  const double dt_s = seconds_of(config.step_ns);
  const double mixed_share = std::clamp(config.vertical_mixing_rate_per_s * dt_s, 0.0, 0.5);
  const double kept_wind = std::clamp(1.0 - dt_s * config.surface_drag_rate_per_s, 0.0, 1.0);
  for (std::size_t column = 0; column < air.columns; ++column) {
    mix_column(air, column, mixed_share);
    air.wind_east_m_s[cell_index(column, 0)] *= kept_wind;
    air.wind_north_m_s[cell_index(column, 0)] *= kept_wind;
  }
}

struct CappedWinds {
  double max_speed_m_s = 0.0;
  std::uint64_t limited_cells = 0;
};

CappedWinds apply_horizontal_wind_energy_limit(AtmosphereBuffer& air, const AtmosphereDynamicsConfig& config) {
  const double limit_m_s = config.max_horizontal_wind_m_s - wind_quantum_m_s;
  CappedWinds winds;
  for (std::size_t cell = 0; cell < air.wind_east_m_s.size(); ++cell) {
    double& east = air.wind_east_m_s[cell];
    double& north = air.wind_north_m_s[cell];
    // Clearly slower than the fastest so far, and so under the cap as well.
    if (squared(east) + squared(north) <= 0.999 * squared(winds.max_speed_m_s)) continue;
    double speed_m_s = std::hypot(east, north);
    if (speed_m_s > limit_m_s) {
      east *= limit_m_s / speed_m_s;
      north *= limit_m_s / speed_m_s;
      speed_m_s = std::hypot(east, north);
      ++winds.limited_cells;
    }
    winds.max_speed_m_s = max_number(winds.max_speed_m_s, speed_m_s);
  }
  return winds;
}

template <class AmountIn>
double total_kg(std::size_t columns, std::span<const double> cell_area_m2, AmountIn amount_in) {
  double total = -0.0;
  for (std::size_t column = 0; column < columns; ++column) {
    total += sum_of(by_layer([&](std::size_t layer) { return amount_in(cell_index(column, layer)); })) *
             cell_area_m2[column];
  }
  return total;
}

AtmosphereStepDiagnostics diagnostics_before(const AtmosphereBuffer& air, const AtmosphereGridMetrics& metrics) {
  const std::uint64_t cells = air.columns * layer_count;
  const std::uint64_t fluxes = metrics.edges.size() * layer_count;
  return {.columns = air.columns,
          .cells = cells,
          .fluxes_applied = fluxes,
          .reconstructed_columns = air.columns,
          .reconstructed_cells = cells,
          .flux_requests = fluxes,
          .mixed_columns = air.columns,
          .mixed_interfaces = air.columns * (layer_count - 1),
          .committed_columns = air.columns,
          .committed_cells = cells,
          .air_mass_before_kg = total_air_mass_kg(air, metrics.cell_area_m2),
          .water_mass_before_kg = total_water_mass_kg(air, metrics.cell_area_m2)};
}

}  // namespace

Result<AtmosphereStepDiagnostics> step_atmosphere(AtmosphereState& state, const AtmosphereGridMetrics& metrics,
                                                  const AtmosphereDynamicsConfig& config) {
  QM_TRY(validate(config));
  QM_TRY(metrics.validate());
  QM_TRY(state.current.validate());
  if (state.current.columns != metrics.cell_area_m2.size())
    return failure("atmosphere state and topology sizes disagree");

  if (!state.scratch) state.scratch = state.current;
  AtmosphereStepDiagnostics diagnostics = diagnostics_before(state.current, metrics);
  diagnostics.limited_fluxes = transport_air(state.current, *state.scratch, metrics, config);
  apply_pressure_and_rotation(*state.scratch, metrics, config);
  mix_layers_and_drag(*state.scratch, config);
  const CappedWinds winds = apply_horizontal_wind_energy_limit(*state.scratch, config);
  state.commit_scratch(config.step_ns);

  diagnostics.max_wind_speed_m_s = winds.max_speed_m_s;
  diagnostics.limited_wind_cells = winds.limited_cells;
  diagnostics.air_mass_after_kg = total_air_mass_kg(state.current, metrics.cell_area_m2);
  diagnostics.water_mass_after_kg = total_water_mass_kg(state.current, metrics.cell_area_m2);
  return diagnostics;
}

double total_air_mass_kg(const AtmosphereBuffer& buffer, std::span<const double> cell_area_m2) {
  return total_kg(buffer.columns, cell_area_m2, [&](std::size_t cell) { return buffer.air_mass_kg_m2[cell]; });
}

double total_water_mass_kg(const AtmosphereBuffer& buffer, std::span<const double> cell_area_m2) {
  return total_kg(buffer.columns, cell_area_m2, [&](std::size_t cell) {
    return buffer.air_mass_kg_m2[cell] * (buffer.cloud_liquid[cell] + buffer.specific_humidity[cell] +
                                          buffer.rain_water[cell] + buffer.cloud_ice[cell]);
  });
}

}  // namespace engine::atmosphere
