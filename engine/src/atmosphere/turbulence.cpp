/*
 * Advances the turbulence of the current atmosphere by one step: the old value decays, while
 * unstable air and surface heat add to it. Columns are handed out in ranges, and a cell reads and
 * writes only within its own column, so the ranges don't depend on one another.
 */
#include "atmosphere/columns.hpp"
#include "atmosphere/layers.hpp"
#include "atmosphere/system.hpp"

namespace engine::atmosphere {
namespace {

constexpr double decay_time_s = 1800.0;
constexpr double growth_per_k_s = 0.012;  ///< for air that is warmer than the layer above it
constexpr double growth_per_j_kg = 0.04;  ///< for heat that rises from the surface
constexpr double max_turbulence = 100.0;

QM_WIDE_VECTORS void stir_columns(std::size_t begin, std::size_t end, AtmosphereBuffer& air,
                                  std::span<const CoupledSurfaceCell> surface_cells, double dt_s, double decay) {
  for (std::size_t column = begin; column < end; ++column) {
    // A negative flux counts as zero, and the floor on the mass keeps the divisor away from zero.
    const double heating_w_kg = std::max(surface_cells[column].surface_enthalpy_flux_w_m2, 0.0) /
                                std::max(air.air_mass_kg_m2[cell_index(column, 0)], 1.0);
    for (std::size_t layer = 0; layer < layer_count; ++layer) {
      const std::size_t cell = cell_index(column, layer);
      // The top layer is compared with itself, so its instability is zero.
      const std::size_t above = layer + 1 < layer_count ? cell + 1 : cell;
      const double instability_k =
          std::max(air.potential_temperature_k[cell] - air.potential_temperature_k[above], 0.0);
      const double growth_per_s = instability_k * growth_per_k_s + (layer == 0 ? heating_w_kg * growth_per_j_kg : 0.0);
      // Above the lowest layer, an instability of 2 K adds 2 * 0.012 * 60 = 1.44 in a step of 60
      // s.
      air.turbulence[cell] = std::clamp(growth_per_s * dt_s + air.turbulence[cell] * decay, 0.0, max_turbulence);
    }
  }
}

}  // namespace

void CoupledAtmosphere::step_convective_turbulence(double dt_s) {
  for_each_column_range(state.current.columns, [&](std::size_t begin, std::size_t end) { stir(begin, end, dt_s); });
}

void CoupledAtmosphere::stir(std::size_t begin, std::size_t end, double dt_s) {
  // Being exponential, the decay over two half steps equals that over one whole step.
  stir_columns(begin, end, state.current, surface_cells, dt_s, std::exp(dt_s / -decay_time_s));
}

}  // namespace engine::atmosphere
