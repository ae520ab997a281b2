#pragma once

#include <array>
#include <cstdint>
#include <span>

#include "atmosphere/metrics.hpp"
#include "atmosphere/scheduler.hpp"
#include "atmosphere/state.hpp"
#include "atmosphere/workspace.hpp"

namespace engine::atmosphere {

/// The parameters of a dynamics step, with the values that every patch uses.
struct AtmosphereDynamicsConfig {
  std::array<double, layer_count> layer_thickness_m{1000, 1000, 1000, 1000, 1000, 1000,
                                                    1000, 1000, 1000, 1000, 1000, 1000};
  double gravity_m_s2 = 9.80665;
  double rotation_rate_rad_s = 7.292123516990375e-5;
  std::uint64_t step_ns = AtmosphereScheduler{}.step_ns;
  double max_outflow_fraction = 0.36;  ///< of a cell's air in one step
  double advection_factor = 0.1;       ///< the share of the wind across a face that carries air over it
  double pressure_gradient_factor = 0.1;
  double max_horizontal_wind_m_s = 120.0;
  double vertical_mixing_rate_per_s = 1.0 / 3600.0;
  double surface_drag_rate_per_s = 1.0 / 7200.0;
};

/// What one dynamics step did.
struct AtmosphereStepDiagnostics {
  std::uint64_t columns = 0;
  std::uint64_t cells = 0;
  std::uint64_t fluxes_applied = 0;
  std::uint64_t reconstructed_columns = 0;
  std::uint64_t reconstructed_cells = 0;
  std::uint64_t flux_requests = 0;
  std::uint64_t mixed_columns = 0;
  std::uint64_t mixed_interfaces = 0;
  std::uint64_t committed_columns = 0;
  std::uint64_t committed_cells = 0;
  double air_mass_before_kg = 0.0;
  double air_mass_after_kg = 0.0;
  double water_mass_before_kg = 0.0;
  double water_mass_after_kg = 0.0;
  double max_wind_speed_m_s = 0.0;
  std::uint64_t limited_fluxes = 0;
  std::uint64_t limited_wind_cells = 0;
};

/// Moves the air with the wind, drives the wind with the pressure, and mixes the layers. An error changes nothing.
/// The columns are worked on side by side by whichever workers are free, to the same bits for any number of them.
Result<AtmosphereStepDiagnostics> step_atmosphere(AtmosphereState& state, const AtmosphereGridMetrics& metrics,
                                                  const AtmosphereDynamicsConfig& config);

/// The same, keeping its buffers and the factors of the patch's columns in `workspace` for the patch's next step.
Result<AtmosphereStepDiagnostics> step_atmosphere(AtmosphereState& state, const AtmosphereGridMetrics& metrics,
                                                  const AtmosphereDynamicsConfig& config, DynamicsWorkspace& workspace);

double total_air_mass_kg(const AtmosphereBuffer& buffer, std::span<const double> cell_area_m2);
double total_water_mass_kg(const AtmosphereBuffer& buffer, std::span<const double> cell_area_m2);

}  // namespace engine::atmosphere
