/*
 * Advances a patch of air columns by one time step. After the checks, `step_atmosphere` plans the
 * fluxes from the current air, then a first pass over the columns transports the air into the
 * scratch buffer and weighs it. A second pass drives, turns, mixes, slows and caps the winds
 * there; it must wait for the first, since a column's push depends on its neighbours' new
 * pressures. Only then is the scratch committed. The workspace carries the edge lists and column
 * factors from step to step, and the totals before and after go into the diagnostics.
 */
#include "atmosphere/dynamics.hpp"

#include <atomic>
#include <cstring>

#include "atmosphere/columns.hpp"
#include "atmosphere/layers.hpp"
#include "atmosphere/transport.hpp"

namespace engine::atmosphere {
namespace {

// The push of the pressure is divided by density, so this floor bounds the acceleration of nearly
// empty columns.
constexpr double min_density_kg_m3 = 0.05;

/// The cap stays one quantum under the limit, so that rounding cannot carry a capped wind over it.
constexpr double wind_quantum_m_s = 0x1p-12;

// The tests say what must hold, so a NaN fails them too.
Result<> validate(const AtmosphereDynamicsConfig& config) {
  const bool is_valid =
      std::ranges::all_of(config.layer_thickness_m, [](double thickness_m) { return thickness_m > 0.0; }) &&
      config.gravity_m_s2 > 0.0 && config.step_ns != 0 && config.max_outflow_fraction > 0.0 &&
      config.max_outflow_fraction <= 0.5 && std::isfinite(config.max_horizontal_wind_m_s) &&
      config.max_horizontal_wind_m_s > 0.0;
  if (!is_valid) return failure("invalid atmosphere dynamics configuration");
  return {};
}

// Comparing bits and not values lets a NaN match itself and tells 0.0 from -0.0, so kept factors
// are reused only for exactly the same input.
bool same_bits(const std::vector<double>& kept, const std::vector<double>& source) {
  return kept.size() == source.size() && std::memcmp(kept.data(), source.data(), source.size() * sizeof(double)) == 0;
}

/// Lists each column's edges in the order of the grid's, unless the grid's edges are those it lists already.
void find_column_edges(DynamicsWorkspace& workspace, const AtmosphereGridMetrics& metrics) {
  const std::vector<AtmosphereEdge>& edges = metrics.edges;
  const std::size_t columns = metrics.cell_area_m2.size();
  // The sizes are compared first, so that the loop reads only entries that exist.
  bool is_known = workspace.edge_ends.size() == 2 * edges.size() && workspace.first_edge.size() == columns + 1;
  for (std::size_t index = 0; is_known && index < edges.size(); ++index) {
    is_known = workspace.edge_ends[2 * index] == edges[index].cell_a &&
               workspace.edge_ends[2 * index + 1] == edges[index].cell_b;
  }
  if (is_known) return;

  workspace.edge_ends.clear();
  // Counts go one place to the right, so that summing them up gives where each column's edges
  // start. For three columns with edges 0-1 and 1-2 the counts are 0, 1, 2, 1 and the starts 0, 1,
  // 3, 4; `edge_index` becomes 0, 0, 1, 1, so column 1 owns slots 1 and 2.
  workspace.first_edge.assign(columns + 1, 0);
  for (const AtmosphereEdge& edge : edges) {
    workspace.edge_ends.insert(workspace.edge_ends.end(), {edge.cell_a, edge.cell_b});
    ++workspace.first_edge[edge.cell_a + 1];
    ++workspace.first_edge[edge.cell_b + 1];
  }
  for (std::size_t column = 0; column < columns; ++column)
    workspace.first_edge[column + 1] += workspace.first_edge[column];
  // A copy of the starts moves on as slots fill, which leaves `first_edge` intact. Going through
  // the edges by rising index gives each column its edges in that order too.
  std::vector<std::size_t> next_slot(workspace.first_edge.begin(), workspace.first_edge.end() - 1);
  workspace.edge_index.resize(2 * edges.size());
  for (std::size_t index = 0; index < edges.size(); ++index) {
    workspace.edge_index[next_slot[edges[index].cell_a]++] = index;
    workspace.edge_index[next_slot[edges[index].cell_b]++] = index;
  }
}

/// The factors that a column's ground and latitude give it, worked out again only when those or the step change.
void find_column_factors(DynamicsWorkspace& workspace, const AtmosphereGridMetrics& metrics,
                         const AtmosphereDynamicsConfig& config) {
  const std::size_t columns = metrics.cell_area_m2.size();
  if (!same_bits(workspace.elevation_key_m, metrics.surface_elevation_m)) {
    workspace.elevation_key_m = metrics.surface_elevation_m;
    workspace.to_sea_level.resize(columns);
    for_each_column(columns, [&](std::size_t column) {
      // Ground at 840 m gives exp(0.1), about 1.105. Ground below zero gives 1, and ground above
      // 5000 m counts as 5000 m.
      workspace.to_sea_level[column] =
          std::exp(pressure_elevation_m(metrics.surface_elevation_m[column]) / scale_height_m);
    });
  }
  // The turn depends on latitude, rotation rate and step length together, so a change in one of
  // them renews it for all columns.
  if (!same_bits(workspace.latitude_key_rad, metrics.cell_latitude_rad) ||
      std::memcmp(&workspace.rotation_key_rad_s, &config.rotation_rate_rad_s, sizeof(double)) != 0 ||
      workspace.step_key_ns != config.step_ns) {
    workspace.latitude_key_rad = metrics.cell_latitude_rad;
    workspace.rotation_key_rad_s = config.rotation_rate_rad_s;
    workspace.step_key_ns = config.step_ns;
    workspace.turn.resize(columns);
    const double dt_s = seconds_of(config.step_ns);
    for_each_column(columns, [&](std::size_t column) {
      // The angle is twice the rotation rate times the sine of the latitude times the step. At 30
      // degrees north, with 7.29e-5 rad/s and 60 s, it is about 0.0044 rad; southern latitudes
      // make it negative, which reverses the turn.
      const double turn_rad = std::sin(metrics.cell_latitude_rad[column]) * (2.0 * config.rotation_rate_rad_s) * dt_s;
      workspace.turn[column] = {std::cos(turn_rad), std::sin(turn_rad)};
    });
  }
}

/// Sets the surface pressures. Densities come from a column's mean layer: nothing refills a layer that thins out, so
/// by its own density it would be driven ever harder and thin ever faster.
void weigh_column(std::size_t column, AtmosphereBuffer& air, DynamicsWorkspace& workspace,
                  const AtmosphereDynamicsConfig& config) {
  const double mass_kg_m2 = sum_of(layers_of(air.air_mass_kg_m2, column));
  air.surface_pressure_pa[column] = mass_kg_m2 * config.gravity_m_s2;
  workspace.flux.sea_level_pressure_pa[column] = air.surface_pressure_pa[column] * workspace.to_sea_level[column];
  double* const density_kg_m3 = &workspace.flux.density_kg_m3[cell_index(column, 0)];
  for (std::size_t layer = 0; layer < layer_count; ++layer) {
    // With 1200 kg/m2 in the column, the mean of twelve layers is 100 kg/m2: a layer 100 m thick
    // gets 1.0 kg/m3, and one 4000 m thick would get 0.025 and is raised to 0.05.
    density_kg_m3[layer] = std::max(mass_kg_m2 / layer_count / config.layer_thickness_m[layer], min_density_kg_m3);
  }
}

// Weighing needs only the column's own new masses, so it can follow the transport within the same
// range without waiting for other ranges.
QM_WIDE_VECTORS std::uint64_t transport_and_weigh(std::size_t begin, std::size_t end, const AtmosphereBuffer& now,
                                                  AtmosphereBuffer& next, const AtmosphereGridMetrics& metrics,
                                                  const AtmosphereDynamicsConfig& config,
                                                  DynamicsWorkspace& workspace) {
  const std::uint64_t limited_fluxes = transport_columns(begin, end, now, next, metrics, workspace);
  for (std::size_t column = begin; column < end; ++column) weigh_column(column, next, workspace, config);
  return limited_fluxes;
}

/// A column's winds while the pressure drives them and the rotation turns them.
struct ColumnWind {
  Layers east_m_s;
  Layers north_m_s;
};

/// A column collects one push from each of its edges, in their order.
void apply_pressure_gradient(std::size_t column, ColumnWind& wind, const AtmosphereGridMetrics& metrics,
                             const AtmosphereDynamicsConfig& config, const DynamicsWorkspace& workspace) {
  const double dt_s = seconds_of(config.step_ns);
  const Layers density_kg_m3 =
      by_layer([&](std::size_t layer) { return workspace.flux.density_kg_m3[cell_index(column, layer)]; });
  for (std::size_t slot = workspace.first_edge[column]; slot < workspace.first_edge[column + 1]; ++slot) {
    const AtmosphereEdge& edge = metrics.edges[workspace.edge_index[slot]];
    // The rise is taken from a to b, the way the normal points, so both ends of an edge add the
    // same push with the same sign. With 200 Pa more at b over 1000 m, a factor of 1, a density of
    // 1 kg/m3 and 10 s, the wind gains -2 m/s along the normal, towards the lower pressure at a.
    const double rise_pa =
        workspace.flux.sea_level_pressure_pa[edge.cell_b] - workspace.flux.sea_level_pressure_pa[edge.cell_a];
    const double push_n_m3 = -config.pressure_gradient_factor * (rise_pa / edge.center_distance_m);
    const Layers acceleration = by_layer([&](std::size_t layer) { return push_n_m3 / density_kg_m3[layer]; });
    const auto gain_along = [&](double normal) {
      return by_layer([&](std::size_t layer) { return normal * acceleration[layer] * dt_s; });
    };
    add_to(wind.east_m_s, gain_along(edge.normal_ab.x));
    add_to(wind.north_m_s, gain_along(edge.normal_ab.y));
  }
}

/// Turns the wind to the right in the north and to the left in the south, keeping its speed.
void apply_rotation(std::size_t column, ColumnWind& wind, const DynamicsWorkspace& workspace) {
  const double cosine = workspace.turn[column].x, sine = workspace.turn[column].y;
  // Both new components need both old ones, so the old wind is copied before the east component is
  // overwritten.
  const ColumnWind before = wind;
  wind.east_m_s =
      by_layer([&](std::size_t layer) { return before.east_m_s[layer] * cosine + before.north_m_s[layer] * sine; });
  wind.north_m_s =
      by_layer([&](std::size_t layer) { return before.north_m_s[layer] * cosine - before.east_m_s[layer] * sine; });
}

/// The carried fields of one cell, side by side, so that a layer's fields are mixed in one go.
using Carried = double __attribute__((vector_size(carried_fields.size() * sizeof(double))));

// Looks up a field's lane in `Carried`, so that the wind lanes follow the order of
// `carried_fields`.
constexpr std::size_t carried_index(std::vector<double> AtmosphereBuffer::*field) {
  return static_cast<std::size_t>(std::ranges::find(carried_fields, field) - carried_fields.begin());
}
constexpr std::size_t east_index = carried_index(&AtmosphereBuffer::wind_east_m_s);
constexpr std::size_t north_index = carried_index(&AtmosphereBuffer::wind_north_m_s);

/// Trades a share of the thinner layer's air across each interface, from the ground up.
void mix_column(const AtmosphereBuffer& air, std::size_t column, double share,
                std::array<Carried, layer_count>& values) {
  const LayersView mass_kg_m2 = layers_of(air.air_mass_kg_m2, column);
  for (std::size_t upper = 1; upper < layer_count; ++upper) {
    // The floor keeps the divisions below finite for an empty layer.
    const double below_kg_m2 = std::max(mass_kg_m2[upper - 1], min_air_mass_kg_m2);
    const double above_kg_m2 = std::max(mass_kg_m2[upper], min_air_mass_kg_m2);
    // Taking the thinner layer's mass, with a share of at most 0.5, means that neither layer
    // trades more than half its air at one interface.
    const double traded_kg_m2 = std::min(below_kg_m2, above_kg_m2) * share;
    Carried& below = values[upper - 1];
    Carried& above = values[upper];
    // What one layer gains the other loses, weighted by mass. With 100 kg/m2 below at value 0, 50
    // above at value 3 and a share of 0.2, 10 kg/m2 are traded: below rises to 0.3 and above falls
    // to 2.4, and the sum stays 150. The layer above enters the next interface with its new value,
    // so the order from the ground up affects the result.
    const Carried sinking = (above - below) * traded_kg_m2;
    below += sinking / below_kg_m2;
    above -= sinking / above_kg_m2;
  }
}

// One range's result. The step adds up the counts of the ranges and takes the largest of their
// speeds.
struct CappedWinds {
  double max_speed_m_s = 0.0;
  std::uint64_t limited_cells = 0;
};

/// Neither the capped winds nor the fastest speed depend on the order of the cells, so each range of columns can
/// start from a fastest speed of its own.
void apply_horizontal_wind_energy_limit(std::array<Carried, layer_count>& values, double limit_m_s,
                                        CappedWinds& winds) {
  for (Carried& cell : values) {
    double east = cell[east_index], north = cell[north_index];
    // Clearly slower than the fastest so far, and so under the cap as well.
    if (squared(east) + squared(north) <= 0.999 * squared(winds.max_speed_m_s)) continue;
    double speed_m_s = std::hypot(east, north);
    if (speed_m_s > limit_m_s) {
      // Scaling both components by one ratio keeps the direction.
      east *= limit_m_s / speed_m_s;
      north *= limit_m_s / speed_m_s;
      // Measured again after rounding, so that the reported maximum is the speed of the wind
      // actually stored.
      speed_m_s = std::hypot(east, north);
      ++winds.limited_cells;
      cell[east_index] = east;
      cell[north_index] = north;
    }
    winds.max_speed_m_s = max_number(winds.max_speed_m_s, speed_m_s);
  }
}

/// Everything after the transport touches a column alone, once the sea-level pressures of all are known: the push
/// of the pressure, the turn, the mixing, the drag and the cap, one after another on the column's values.
QM_WIDE_VECTORS CappedWinds drive_and_mix(std::size_t begin, std::size_t end, AtmosphereBuffer& air,
                                          const AtmosphereGridMetrics& metrics, const AtmosphereDynamicsConfig& config,
                                          const DynamicsWorkspace& workspace) {
  const double dt_s = seconds_of(config.step_ns);
  // At 0.5 two layers of equal mass reach their common mean; more would carry them past it. A rate
  // of 0.01 per second gives 0.1 over 10 s, and over 100 s it is held at 0.5.
  const double mixed_share = std::clamp(config.vertical_mixing_rate_per_s * dt_s, 0.0, 0.5);
  // A drag of 0.002 per second over 100 s keeps 0.8 of the wind. Where rate times step exceeds 1,
  // the clamp stops the wind at zero instead of reversing it.
  const double kept_wind = std::clamp(1.0 - dt_s * config.surface_drag_rate_per_s, 0.0, 1.0);
  const double limit_m_s = config.max_horizontal_wind_m_s - wind_quantum_m_s;
  CappedWinds winds;
  for (std::size_t column = begin; column < end; ++column) {
    ColumnWind wind;
    std::ranges::copy(layers_of(air.wind_east_m_s, column), wind.east_m_s.begin());
    std::ranges::copy(layers_of(air.wind_north_m_s, column), wind.north_m_s.begin());
    apply_pressure_gradient(column, wind, metrics, config, workspace);
    apply_rotation(column, wind, workspace);

    std::array<Carried, layer_count> values;
    // The winds come from `wind`, which has been pushed and turned, because `air` still holds them
    // as transported. The other fields come straight from `air`.
    for (std::size_t field = 0; field < carried_fields.size(); ++field) {
      const LayersView in = field == east_index    ? LayersView(wind.east_m_s)
                            : field == north_index ? LayersView(wind.north_m_s)
                                                   : layers_of(air.*carried_fields[field], column);
      for (std::size_t layer = 0; layer < layer_count; ++layer) values[layer][field] = in[layer];
    }
    mix_column(air, column, mixed_share, values);
    // Drag acts on the lowest layer alone. It follows the mixing, so the layers above feel it only
    // through the mixing of later steps.
    values[0][east_index] *= kept_wind;
    values[0][north_index] *= kept_wind;
    // The cap comes last, so that no later change to the winds can lift them over the limit before
    // they are stored.
    apply_horizontal_wind_energy_limit(values, limit_m_s, winds);
    for (std::size_t field = 0; field < carried_fields.size(); ++field) {
      double* const out = &(air.*carried_fields[field])[cell_index(column, 0)];
      for (std::size_t layer = 0; layer < layer_count; ++layer) out[layer] = values[layer][field];
    }
  }
  return winds;
}

/// A column's part of a total: its layers summed in their order. The columns are then summed in theirs.
template <class AmountIn>
double column_amount_kg(std::size_t column, std::span<const double> cell_area_m2, const AmountIn& amount_in) {
  // Floating-point sums depend on their order. Fixing it within a column, and then across columns,
  // gives the same total however the columns are shared among workers.
  return sum_of(by_layer([&](std::size_t layer) { return amount_in(cell_index(column, layer)); })) *
         cell_area_m2[column];
}

double air_in(const AtmosphereBuffer& buffer, std::size_t cell) { return buffer.air_mass_kg_m2[cell]; }

double water_in(const AtmosphereBuffer& buffer, std::size_t cell) {
  // The four water fields are shares of the air's mass: 100 kg/m2 of air with 0.010 vapour and
  // 0.001 cloud liquid holds 1.1 kg/m2 of water.
  return buffer.air_mass_kg_m2[cell] * (buffer.cloud_liquid[cell] + buffer.specific_humidity[cell] +
                                        buffer.rain_water[cell] + buffer.cloud_ice[cell]);
}

double sum_in_order(const std::vector<double>& parts) {
  // Negative zero is the start that changes nothing: adding -0.0 to it still gives -0.0, where 0.0
  // would lose the sign.
  double total = -0.0;
  for (const double part : parts) total += part;
  return total;
}

struct Totals {
  double air_kg;
  double water_kg;
};

// Columns write only their own entries, so ranges can run side by side without locks.
QM_WIDE_VECTORS void add_up_columns(std::size_t begin, std::size_t end, const AtmosphereBuffer& air,
                                    const AtmosphereGridMetrics& metrics, DynamicsWorkspace& workspace) {
  for (std::size_t column = begin; column < end; ++column) {
    workspace.flux.column_total_kg[column] =
        column_amount_kg(column, metrics.cell_area_m2, [&](std::size_t cell) { return air_in(air, cell); });
    workspace.flux.column_water_kg[column] =
        column_amount_kg(column, metrics.cell_area_m2, [&](std::size_t cell) { return water_in(air, cell); });
  }
}

/// `total_air_mass_kg` and `total_water_mass_kg`, with the columns' parts worked out side by side.
Totals totals_of(const AtmosphereBuffer& air, const AtmosphereGridMetrics& metrics, DynamicsWorkspace& workspace) {
  workspace.flux.column_total_kg.resize(air.columns);
  workspace.flux.column_water_kg.resize(air.columns);
  for_each_column_range(
      air.columns, [&](std::size_t begin, std::size_t end) { add_up_columns(begin, end, air, metrics, workspace); });
  return {sum_in_order(workspace.flux.column_total_kg), sum_in_order(workspace.flux.column_water_kg)};
}

// The counts follow from the grid alone: 100 columns give 1200 cells and 1100 mixed interfaces.
// The limits hit, the fastest wind and the masses afterwards are filled in by `step_atmosphere` at
// its end.
AtmosphereStepDiagnostics diagnostics_before(const AtmosphereBuffer& air, const AtmosphereGridMetrics& metrics,
                                             DynamicsWorkspace& workspace) {
  const std::uint64_t cells = air.columns * layer_count;
  const std::uint64_t fluxes = metrics.edges.size() * layer_count;
  const Totals before = totals_of(air, metrics, workspace);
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
          .air_mass_before_kg = before.air_kg,
          .water_mass_before_kg = before.water_kg};
}

}  // namespace

Result<AtmosphereStepDiagnostics> step_atmosphere(AtmosphereState& state, const AtmosphereGridMetrics& metrics,
                                                  const AtmosphereDynamicsConfig& config) {
  // Kept per thread, so that steps on the same grid find their edge lists and factors ready. A
  // step on another grid renews them.
  thread_local DynamicsWorkspace workspace;
  return step_atmosphere(state, metrics, config, workspace);
}

Result<AtmosphereStepDiagnostics> step_atmosphere(AtmosphereState& state, const AtmosphereGridMetrics& metrics,
                                                  const AtmosphereDynamicsConfig& config,
                                                  DynamicsWorkspace& workspace) {
  // All checks come before the first change to state or workspace, so a failed step leaves both as
  // they were.
  QM_TRY(validate(config));
  QM_TRY(metrics.validate());
  QM_TRY(state.current.validate());
  if (state.current.columns != metrics.cell_area_m2.size())
    return failure("atmosphere state and topology sizes disagree");

  // The copy gives the scratch buffer the size of the current air before the transport writes to
  // it.
  if (!state.scratch) state.scratch = state.current;
  // The buffers of a step are the thread's, lent to the patch for the step: a thread runs one step at a time.
  thread_local FluxBuffers kept_for_its_storage;
  std::swap(workspace.flux, kept_for_its_storage);
  const AtmosphereBuffer& now = state.current;
  AtmosphereBuffer& next = *state.scratch;
  find_column_edges(workspace, metrics);
  find_column_factors(workspace, metrics, config);
  workspace.flux.sea_level_pressure_pa.resize(now.columns);
  workspace.flux.density_kg_m3.resize(now.air_mass_kg_m2.size());

  // Taken first, because the totals afterwards reuse the same per-column buffers.
  AtmosphereStepDiagnostics diagnostics = diagnostics_before(now, metrics, workspace);
  plan_fluxes(now, metrics, config, workspace);
  std::atomic<std::uint64_t> limited_fluxes = 0;
  for_each_column_range(now.columns, [&](std::size_t begin, std::size_t end) {
    limited_fluxes += transport_and_weigh(begin, end, now, next, metrics, config, workspace);
  });
  std::atomic<std::uint64_t> limited_wind_cells = 0;
  std::atomic<double> max_wind_speed_m_s = 0.0;
  for_each_column_range(now.columns, [&](std::size_t begin, std::size_t end) {
    const CappedWinds winds = drive_and_mix(begin, end, next, metrics, config, workspace);
    limited_wind_cells += winds.limited_cells;
    double fastest_m_s = max_wind_speed_m_s.load();
    // Raises the shared maximum without a lock. A failed exchange reloads `fastest_m_s`, and the
    // loop ends once this range no longer exceeds it: if 40 m/s arrives before 30, the range with
    // 30 leaves it alone.
    while (max_number(fastest_m_s, winds.max_speed_m_s) != fastest_m_s &&
           !max_wind_speed_m_s.compare_exchange_weak(fastest_m_s, winds.max_speed_m_s)) {
      continue;
    }
  });
  // The transport reads `now` while filling `next`, so the new air may become current only after
  // both passes are done.
  state.commit_scratch(config.step_ns);

  const Totals after = totals_of(state.current, metrics, workspace);
  diagnostics.limited_fluxes = limited_fluxes;
  diagnostics.max_wind_speed_m_s = max_wind_speed_m_s;
  diagnostics.limited_wind_cells = limited_wind_cells;
  diagnostics.air_mass_after_kg = after.air_kg;
  diagnostics.water_mass_after_kg = after.water_kg;
  // Hands the buffers back to the thread. A return added between the two swaps would leave them
  // with this workspace.
  std::swap(workspace.flux, kept_for_its_storage);
  return diagnostics;
}

// Uses the same start, column sums and order as `totals_of`, so that both give the same total.
double total_air_mass_kg(const AtmosphereBuffer& buffer, std::span<const double> cell_area_m2) {
  double total = -0.0;
  for (std::size_t column = 0; column < buffer.columns; ++column) {
    total += column_amount_kg(column, cell_area_m2, [&](std::size_t cell) { return air_in(buffer, cell); });
  }
  return total;
}

double total_water_mass_kg(const AtmosphereBuffer& buffer, std::span<const double> cell_area_m2) {
  double total = -0.0;
  for (std::size_t column = 0; column < buffer.columns; ++column) {
    total += column_amount_kg(column, cell_area_m2, [&](std::size_t cell) { return water_in(buffer, cell); });
  }
  return total;
}

}  // namespace engine::atmosphere
