/*
 * Snaps surface cells to their grids and checks that they are finite and possible. `are_sound`
 * gives a plain yes or no, while `validate_surface_cells` applies the same test to single cells
 * and turns the first failure into a message.
 */
#include "atmosphere/surface_cell.hpp"

#include "atmosphere/columns.hpp"
#include "atmosphere/quantize.hpp"

namespace engine::atmosphere {
namespace {

template <class... Values>
void snap(double quantum, Values&... values) {
  ((values = quantized(values, quantum)), ...);
}

bool is_finite(const CoupledSurfaceCell& cell) {
  bool finite = true;
  // Walks the schema, so a field added there is checked here without a change, and one left out of
  // it is not.
  schema::of<CoupledSurfaceCell>.for_each_field(
      [&](const auto& field) { finite &= std::isfinite(cell.*field.member); });
  return finite;
}

bool is_possible(const CoupledSurfaceCell& cell) {
  const auto is_share = [](double value) { return value >= 0.0 && value <= 1.0; };
  // Heat, temperature, elevation and stored water have no limits here; they need only be finite.
  return is_share(cell.water_fraction) && is_share(cell.land_albedo) && cell.water_depth_m >= min_water_depth_m &&
         cell.water_depth_m <= max_water_depth_m && cell.rain_accumulated_kg_m2 >= 0.0 &&
         cell.snow_accumulated_kg_m2 >= 0.0 && cell.precipitation_rate_kg_m2_s >= 0.0;
}

}  // namespace

void CoupledSurfaceCell::quantize_in_place() {
  snap(1e-3, soil_upper_heat_j_m2, soil_deep_heat_j_m2, ocean_mixed_heat_j_m2, ocean_deep_heat_j_m2);
  snap(1e-6, sea_ice_temperature_k);
  snap(length_quantum_m, ocean_mixed_depth_m, surface_elevation_m, water_depth_m);
  snap(1e-9, soil_water_kg_m2, snow_water_kg_m2, ocean_mixed_mass_kg_m2, ocean_deep_mass_kg_m2, ocean_mixed_salt_kg_m2,
       ocean_deep_salt_kg_m2, sea_ice_kg_m2, sea_ice_snow_kg_m2, water_fraction, land_albedo,
       surface_enthalpy_flux_w_m2, downward_shortwave_w_m2);
  snap(precipitation_quantum, rain_accumulated_kg_m2, snow_accumulated_kg_m2, rain_rate_kg_m2_s, snow_rate_kg_m2_s,
       precipitation_rate_kg_m2_s);
  // Clamping follows snapping because a grid point can lie outside the share: 1.000000002 is on
  // the 1e-9 grid, and `is_possible` would reject it.
  water_fraction = std::clamp(water_fraction, 0.0, 1.0);
  land_albedo = std::clamp(land_albedo, 0.0, 1.0);
}

bool are_sound(std::span<const CoupledSurfaceCell> cells) {
  return std::ranges::all_of(cells,
                             [](const CoupledSurfaceCell& cell) { return is_finite(cell) && is_possible(cell); });
}

Result<> validate_surface_cells(std::span<const CoupledSurfaceCell> cells) {
  const std::size_t first = first_failing(cells.size(), columns_per_task,
                                          [&](std::size_t index) { return !are_sound(cells.subspan(index, 1)); });
  if (first == cells.size()) return {};
  // The search tells where a cell failed but not why, so finiteness is tested again to choose the
  // message.
  if (!is_finite(cells[first])) return failure("atmosphere surface checkpoint contains a non-finite value");
  return failure("atmosphere surface checkpoint violates physical bounds");
}

}  // namespace engine::atmosphere
