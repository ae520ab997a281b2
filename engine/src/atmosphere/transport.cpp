#include "atmosphere/transport.hpp"

#include "atmosphere/layers.hpp"

namespace engine::atmosphere {
namespace {

/// The air that would cross each edge, and how much of that each cell can afford.
struct FluxPlan {
  std::vector<Layers> requested_kg;   ///< by edge; positive from its first column to its second
  std::vector<double> outflow_kg;     ///< by cell
  std::vector<double> granted_share;  ///< by cell
};

/// For each layer, the value in the column that the air leaves.
Layers upwind(const std::vector<double>& field, const AtmosphereEdge& edge, const Layers& flow) {
  const LayersView in_a = layers_of(field, edge.cell_a), in_b = layers_of(field, edge.cell_b);
  return by_layer([&](std::size_t layer) {
    const double from_a = in_a[layer], from_b = in_b[layer];
    return flow[layer] >= 0.0 ? from_a : from_b;
  });
}

Layers wind_across(const AtmosphereBuffer& air, std::size_t column, const glm::dvec2& normal) {
  const LayersView east = layers_of(air.wind_east_m_s, column), north = layers_of(air.wind_north_m_s, column);
  return by_layer([&](std::size_t layer) { return east[layer] * normal.x + north[layer] * normal.y; });
}

void request_fluxes(FluxPlan& plan, const AtmosphereBuffer& air, const AtmosphereGridMetrics& metrics,
                    const AtmosphereDynamicsConfig& config) {
  const double dt_s = seconds_of(config.step_ns);
  plan.requested_kg.clear();
  plan.outflow_kg.assign(air.air_mass_kg_m2.size(), 0.0);
  for (const AtmosphereEdge& edge : metrics.edges) {
    const Layers wind_a = wind_across(air, edge.cell_a, edge.normal_ab);
    const Layers wind_b = wind_across(air, edge.cell_b, edge.normal_ab);
    const Layers swept_m2 = by_layer([&](std::size_t layer) {
      return (wind_a[layer] + wind_b[layer]) * 0.5 * config.advection_factor * edge.face_length_m * dt_s;
    });
    const Layers donor_kg_m2 = upwind(air.air_mass_kg_m2, edge, swept_m2);
    const Layers mass_kg = by_layer([&](std::size_t layer) { return swept_m2[layer] * donor_kg_m2[layer]; });
    add_to_column(plan.outflow_kg, edge.cell_a,
                  by_layer([&](std::size_t layer) { return std::max(mass_kg[layer], 0.0); }));
    add_to_column(plan.outflow_kg, edge.cell_b,
                  by_layer([&](std::size_t layer) { return std::max(-mass_kg[layer], 0.0); }));
    plan.requested_kg.push_back(mass_kg);
  }
}

void limit_outflows(FluxPlan& plan, const AtmosphereBuffer& air, const AtmosphereGridMetrics& metrics,
                    const AtmosphereDynamicsConfig& config) {
  plan.granted_share.resize(plan.outflow_kg.size());
  for (std::size_t cell = 0; cell < plan.outflow_kg.size(); ++cell) {
    const double allowed_kg =
        air.air_mass_kg_m2[cell] * metrics.cell_area_m2[cell / layer_count] * config.max_outflow_fraction;
    plan.granted_share[cell] = plan.outflow_kg[cell] > allowed_kg ? allowed_kg / plan.outflow_kg[cell] : 1.0;
  }
}

/// Amounts per square metre can be moved and added up; values per kilogram cannot.
void convert_to_amounts(const AtmosphereBuffer& now, AtmosphereBuffer& next) {
  next.air_mass_kg_m2 = now.air_mass_kg_m2;
  for (const auto field : carried_fields) {
    for (std::size_t cell = 0; cell < now.air_mass_kg_m2.size(); ++cell) {
      (next.*field)[cell] = (now.*field)[cell] * now.air_mass_kg_m2[cell];
    }
  }
}

void reconstruct(AtmosphereBuffer& air) {
  for (const auto field : carried_fields) {
    for (std::size_t cell = 0; cell < air.air_mass_kg_m2.size(); ++cell) {
      (air.*field)[cell] /= std::max(air.air_mass_kg_m2[cell], min_air_mass_kg_m2);
    }
  }
}

void move_across(const AtmosphereEdge& edge, const Layers& mass_kg, const AtmosphereBuffer& now, AtmosphereBuffer& next,
                 const AtmosphereGridMetrics& metrics) {
  const Layers gain_a =
      by_layer([&](std::size_t layer) { return -mass_kg[layer] / metrics.cell_area_m2[edge.cell_a]; });
  const Layers gain_b = by_layer([&](std::size_t layer) { return mass_kg[layer] / metrics.cell_area_m2[edge.cell_b]; });
  add_to_column(next.air_mass_kg_m2, edge.cell_a, gain_a);
  add_to_column(next.air_mass_kg_m2, edge.cell_b, gain_b);
  for (const auto field : carried_fields) {
    const Layers carried = upwind(now.*field, edge, mass_kg);
    add_to_column(next.*field, edge.cell_a,
                  by_layer([&](std::size_t layer) { return gain_a[layer] * carried[layer]; }));
    add_to_column(next.*field, edge.cell_b,
                  by_layer([&](std::size_t layer) { return gain_b[layer] * carried[layer]; }));
  }
}

}  // namespace

QM_WIDE_VECTORS std::uint64_t transport_air(const AtmosphereBuffer& now, AtmosphereBuffer& next,
                                            const AtmosphereGridMetrics& metrics,
                                            const AtmosphereDynamicsConfig& config) {
  thread_local FluxPlan kept_for_its_storage;
  FluxPlan& plan = kept_for_its_storage;
  request_fluxes(plan, now, metrics, config);
  limit_outflows(plan, now, metrics, config);

  convert_to_amounts(now, next);
  std::uint64_t limited_fluxes = 0;
  for (std::size_t index = 0; index < metrics.edges.size(); ++index) {
    const AtmosphereEdge& edge = metrics.edges[index];
    const Layers& requested_kg = plan.requested_kg[index];
    const Layers share = upwind(plan.granted_share, edge, requested_kg);
    limited_fluxes += std::ranges::count_if(share, [](double granted) { return granted < 1.0; });
    move_across(edge, by_layer([&](std::size_t layer) { return share[layer] * requested_kg[layer]; }), now, next,
                metrics);
  }
  reconstruct(next);
  return limited_fluxes;
}

}  // namespace engine::atmosphere
