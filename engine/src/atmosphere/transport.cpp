/*
 * Moves air and what it carries between neighbouring columns for one step. `plan_fluxes` must run
 * first: it works out the mass each edge asks for, then the share of its outflow each cell can
 * afford. `transport_columns` turns a column's values into amounts, adds what its edges bring or
 * take, and writes values per kilogram into `next`. The two columns of an edge each work out the
 * same flux from `now` and the plan, so one loses what the other gains without either writing to
 * the other.
 */
#include "atmosphere/transport.hpp"

#include "atmosphere/columns.hpp"
#include "atmosphere/layers.hpp"

namespace engine::atmosphere {
namespace {

// Joining each column to its side neighbours gives nearly two edges per column, 2 * 48 * 47 = 4512
// for 2304 columns, so a task of edges covers about as much of the grid as a task of columns.
constexpr std::size_t edges_per_task = 2 * columns_per_task;

/// For each layer, the value in the column that the air leaves.
Layers upwind(const double* in_a, const double* in_b, const Layers& flow) {
  // Flow is positive from a towards b, and a flow of exactly zero counts as leaving a.
  return by_layer([&](std::size_t layer) {
    const double from_a = in_a[layer], from_b = in_b[layer];
    return flow[layer] >= 0.0 ? from_a : from_b;
  });
}

// The part of the wind that blows along `normal`; negative when it blows against it.
Layers wind_across(const AtmosphereBuffer& air, std::size_t column, const glm::dvec2& normal) {
  const LayersView east = layers_of(air.wind_east_m_s, column), north = layers_of(air.wind_north_m_s, column);
  return by_layer([&](std::size_t layer) { return east[layer] * normal.x + north[layer] * normal.y; });
}

QM_WIDE_VECTORS void request_fluxes(std::size_t begin, std::size_t end, const AtmosphereBuffer& air,
                                    const AtmosphereGridMetrics& metrics, const AtmosphereDynamicsConfig& config,
                                    DynamicsWorkspace& workspace) {
  const double dt_s = seconds_of(config.step_ns);
  for (std::size_t index = begin; index < end; ++index) {
    const AtmosphereEdge& edge = metrics.edges[index];
    const Layers wind_a = wind_across(air, edge.cell_a, edge.normal_ab);
    const Layers wind_b = wind_across(air, edge.cell_b, edge.normal_ab);
    // The ground area whose air crosses the edge in this step, from the mean of the two winds.
    // Winds of 8 and 12 m/s over a 2000 m face for 10 s, with an advection factor of 1, sweep
    // 200,000 m2.
    const Layers swept_m2 = by_layer([&](std::size_t layer) {
      return (wind_a[layer] + wind_b[layer]) * 0.5 * config.advection_factor * edge.face_length_m * dt_s;
    });
    const Layers donor_kg_m2 = upwind(&air.air_mass_kg_m2[cell_index(edge.cell_a, 0)],
                                      &air.air_mass_kg_m2[cell_index(edge.cell_b, 0)], swept_m2);
    // The sign is kept: a positive mass goes from `cell_a` to `cell_b`, a negative one the other
    // way. An area of 200,000 m2 with 500 kg/m2 in the donor asks for 100,000,000 kg.
    double* const requested_kg = &workspace.flux.requested_kg[cell_index(index, 0)];
    for (std::size_t layer = 0; layer < layer_count; ++layer)
      requested_kg[layer] = swept_m2[layer] * donor_kg_m2[layer];
  }
}

/// A cell's outflows add up in the order of the edges, from 0 kg.
QM_WIDE_VECTORS void limit_outflows(std::size_t begin, std::size_t end, const AtmosphereBuffer& air,
                                    const AtmosphereGridMetrics& metrics, const AtmosphereDynamicsConfig& config,
                                    DynamicsWorkspace& workspace) {
  for (std::size_t column = begin; column < end; ++column) {
    Layers outflow_kg{};
    // A column's edges fill the slots from its own entry in `first_edge` up to the next column's,
    // so the table needs one entry more than there are columns.
    for (std::size_t slot = workspace.first_edge[column]; slot < workspace.first_edge[column + 1]; ++slot) {
      const std::size_t index = workspace.edge_index[slot];
      const double* const requested_kg = &workspace.flux.requested_kg[cell_index(index, 0)];
      const bool is_first = metrics.edges[index].cell_a == column;
      for (std::size_t layer = 0; layer < layer_count; ++layer) {
        // A positive flux leaves the edge's first cell and a negative one its second, so each cell
        // adds up only its losses. Inflow is not set against them, which makes the limit hold
        // whatever the neighbours are granted.
        outflow_kg[layer] += is_first ? std::max(requested_kg[layer], 0.0) : std::max(-requested_kg[layer], 0.0);
      }
    }
    const LayersView mass_kg_m2 = layers_of(air.air_mass_kg_m2, column);
    double* const granted = &workspace.flux.granted_share[cell_index(column, 0)];
    for (std::size_t layer = 0; layer < layer_count; ++layer) {
      const double allowed_kg = mass_kg_m2[layer] * metrics.cell_area_m2[column] * config.max_outflow_fraction;
      // One share scales all outflows of the cell's layer, so that together they just meet the
      // allowance. With 1000 kg in the layer, a fraction of 0.25 and 400 kg asked for, the share
      // is 250 / 400 = 0.625. A layer without outflow takes the 1.0 branch and is not divided by
      // zero.
      granted[layer] = outflow_kg[layer] > allowed_kg ? allowed_kg / outflow_kg[layer] : 1.0;
    }
  }
}

/// A column's air and what it carries while the air moves. Amounts per square metre can be moved and added up;
/// values per kilogram cannot.
struct ColumnAmounts {
  Layers air_kg_m2;
  // One entry for each of `carried_fields`, in the same order, already multiplied by the air mass.
  std::array<Layers, carried_fields.size()> carried;
};

ColumnAmounts amounts_in(std::size_t column, const AtmosphereBuffer& now) {
  ColumnAmounts amounts;
  const LayersView mass_kg_m2 = layers_of(now.air_mass_kg_m2, column);
  std::ranges::copy(mass_kg_m2, amounts.air_kg_m2.begin());
  for (std::size_t field = 0; field < carried_fields.size(); ++field) {
    const LayersView value = layers_of(now.*carried_fields[field], column);
    amounts.carried[field] = by_layer([&](std::size_t layer) { return value[layer] * mass_kg_m2[layer]; });
  }
  return amounts;
}

void reconstruct(std::size_t column, const ColumnAmounts& amounts, AtmosphereBuffer& next) {
  // The floor keeps the division away from zero in a layer with almost no air. It applies to the
  // divisor alone: the mass written to `next` is not raised, so no air is made up.
  const Layers divisor_kg_m2 =
      by_layer([&](std::size_t layer) { return std::max(amounts.air_kg_m2[layer], min_air_mass_kg_m2); });
  std::ranges::copy(amounts.air_kg_m2, &next.air_mass_kg_m2[cell_index(column, 0)]);
  for (std::size_t field = 0; field < carried_fields.size(); ++field) {
    const Layers value =
        by_layer([&](std::size_t layer) { return amounts.carried[field][layer] / divisor_kg_m2[layer]; });
    std::ranges::copy(value, &(next.*carried_fields[field])[cell_index(column, 0)]);
  }
}

/// Returns how many of the edge's fluxes were cut back, if the column is its first.
std::uint64_t move_across(std::size_t column, const AtmosphereEdge& edge, const double* requested_kg,
                          const AtmosphereBuffer& now, const AtmosphereGridMetrics& metrics,
                          const DynamicsWorkspace& workspace, ColumnAmounts& amounts) {
  const bool is_first = edge.cell_a == column;
  const std::size_t cell_a = cell_index(edge.cell_a, 0), cell_b = cell_index(edge.cell_b, 0);
  const Layers requested = by_layer([&](std::size_t layer) { return requested_kg[layer]; });
  // The share comes from the cell that the air leaves, whichever column is asking. Both sides of
  // the edge therefore cut the flux by the same factor.
  const Layers share = upwind(&workspace.flux.granted_share[cell_a], &workspace.flux.granted_share[cell_b], requested);
  const Layers mass_kg = by_layer([&](std::size_t layer) { return share[layer] * requested[layer]; });
  const double area_m2 = metrics.cell_area_m2[is_first ? edge.cell_a : edge.cell_b];
  // Turns the mass into a change per square metre of this column: 100,000,000 kg over a cell of
  // 4,000,000 m2 is -25 kg/m2 in the first cell and +25 in the second.
  const Layers gain =
      by_layer([&](std::size_t layer) { return (is_first ? -mass_kg[layer] : mass_kg[layer]) / area_m2; });
  add_to(amounts.air_kg_m2, gain);
  for (std::size_t field = 0; field < carried_fields.size(); ++field) {
    // Values are read from `now` and not from `amounts`, which earlier edges have already changed.
    // Otherwise the two columns of an edge could disagree on what the air carried.
    const std::vector<double>& values = now.*carried_fields[field];
    const Layers carried = upwind(&values[cell_a], &values[cell_b], mass_kg);
    add_to(amounts.carried[field], by_layer([&](std::size_t layer) { return gain[layer] * carried[layer]; }));
  }
  // Each edge is visited from both of its columns, so counting from the first alone keeps a flux
  // from being counted twice.
  return is_first ? std::ranges::count_if(share, [](double granted) { return granted < 1.0; }) : 0;
}

}  // namespace

void plan_fluxes(const AtmosphereBuffer& now, const AtmosphereGridMetrics& metrics,
                 const AtmosphereDynamicsConfig& config, DynamicsWorkspace& workspace) {
  // Old contents may survive the resize, but the two passes below overwrite each element before it
  // is read.
  workspace.flux.requested_kg.resize(metrics.edges.size() * layer_count);
  workspace.flux.granted_share.resize(now.air_mass_kg_m2.size());
  pool::for_each_range(metrics.edges.size(), edges_per_task, [&](std::size_t begin, std::size_t end) {
    request_fluxes(begin, end, now, metrics, config, workspace);
  });
  // A column's edges may have been handled by different tasks, so all requests must be in place
  // before any outflow is added up. That is why this is a second pass.
  for_each_column_range(now.columns, [&](std::size_t begin, std::size_t end) {
    limit_outflows(begin, end, now, metrics, config, workspace);
  });
}

QM_WIDE_VECTORS std::uint64_t transport_columns(std::size_t begin, std::size_t end, const AtmosphereBuffer& now,
                                                AtmosphereBuffer& next, const AtmosphereGridMetrics& metrics,
                                                const DynamicsWorkspace& workspace) {
  std::uint64_t limited_fluxes = 0;
  for (std::size_t column = begin; column < end; ++column) {
    ColumnAmounts amounts = amounts_in(column, now);
    for (std::size_t slot = workspace.first_edge[column]; slot < workspace.first_edge[column + 1]; ++slot) {
      const std::size_t index = workspace.edge_index[slot];
      limited_fluxes += move_across(column, metrics.edges[index], &workspace.flux.requested_kg[cell_index(index, 0)],
                                    now, metrics, workspace, amounts);
    }
    // Only this column of `next` is written, so ranges do not get in each other's way. `now` and
    // `next` must be separate buffers, because neighbouring columns still read this column's old
    // values.
    reconstruct(column, amounts, next);
  }
  return limited_fluxes;
}

}  // namespace engine::atmosphere
