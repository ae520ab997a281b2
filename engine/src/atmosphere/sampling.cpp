/*
 * Reads the weather at a point from the grid, by blending the columns of a stencil and then the
 * two layers around a pressure. The `CoupledAtmosphere` methods turn a place into a stencil, and a
 * height into a pressure. `sample_at_pressure` and `sample_near_surface` check the stencil and
 * hand over to `interpolate`, which derives temperature, humidity and density from the blended
 * fields. `compose_sample` then joins that air with the blended surface cells. The state is only
 * read.
 */
#include "atmosphere/sampling.hpp"

#include <algorithm>
#include <functional>

#include "atmosphere/system.hpp"

namespace engine::atmosphere {
namespace {

constexpr double top_pressure_pa = 1000.0;
constexpr double vapour_gas_constant_j_kg_k = 461.5;

// Blending the constant 1 yields the sum of the weights. The negated comparison also turns away a
// sum that is NaN, which a plain `> 1e-9` would let through.
Result<> validate(const AtmosphereSampleStencil& stencil, std::size_t columns) {
  if (std::ranges::max(stencil.cells) >= columns) return failure("atmosphere sample stencil contains an invalid cell");
  const double total = stencil.blend([](std::size_t) { return 1.0; });
  if (!(std::abs(total - 1.0) <= 1e-9) || std::ranges::min(stencil.weights) < 0.0) {
    return failure("atmosphere sample stencil weights must be finite, nonnegative, and normalized");
  }
  return {};
}

double surface_pressure_pa(const AtmosphereState& state, const AtmosphereSampleStencil& stencil) {
  return stencil.blend([&](std::size_t column) { return state.current.surface_pressure_pa[column]; });
}

/// The layers whose middles lie around a pressure.
struct LayerPair {
  std::size_t lower;
  std::size_t upper;
  // 0 at the middle of `lower` and 1 at the middle of `upper`. Where both are the same layer,
  // there is nothing to interpolate.
  double toward_upper;
};

// Walks up from the ground, with pressure falling from layer to layer. Nothing is extrapolated: a
// pressure beyond the lowest or highest middle gets that end layer alone.
LayerPair layers_around(double pressure_pa, double surface_pa) {
  double lower_pa = layer_pressure_pa(0, surface_pa);
  if (pressure_pa >= lower_pa) return {0, 0, 0.0};
  for (std::size_t upper = 1; upper < layer_count; ++upper) {
    const double upper_pa = layer_pressure_pa(upper, surface_pa);
    // Linear in pressure: between middles at 90,000 and 80,000 Pa, a target of 87,500 Pa lies 0.25
    // of the way up.
    if (upper_pa <= pressure_pa)
      return {upper - 1, upper, (lower_pa - pressure_pa) / std::max(lower_pa - upper_pa, 1e-12)};
    lower_pa = upper_pa;
  }
  return {layer_count - 1, layer_count - 1, 0.0};
}

// Needs the temperature, pressure and specific humidity of `air` to be set already. At 100,000 Pa,
// a saturation pressure of 2000 Pa gives a saturation humidity of 1244 / 99,244, or about 0.0125,
// so air with 0.00627 is at about 0.5.
double relative_humidity(const AtmospherePointSample& air) {
  const double temperature_c = std::clamp(air.temperature_k, 180.0, 330.0) - zero_celsius_k;
  // Capped below the air's own pressure, because in warm thin air the saturation pressure can
  // exceed it and the divisor on the next line would turn negative.
  const double saturation_pa =
      std::min(saturation_over_water<double>.pressure_pa(temperature_c), 0.95 * air.pressure_pa);
  const double saturation_humidity = 0.622 * saturation_pa / std::max(air.pressure_pa - 0.378 * saturation_pa, 1.0);
  return std::clamp(air.specific_humidity / saturation_humidity, 0.0, 2.0);
}

// Adds the densities of vapour and dry air, each from its own partial pressure by the ideal gas
// law.
double density_kg_m3(const AtmospherePointSample& air) {
  const double vapour_pa = vapour_pressure_pa(air.pressure_pa, air.specific_humidity);
  const double temperature_k = std::max(air.temperature_k, 150.0);
  return vapour_pa / (temperature_k * vapour_gas_constant_j_kg_k) +
         std::max(air.pressure_pa - vapour_pa, 0.0) / (temperature_k * dry_air_gas_constant_j_kg_k);
}

AtmospherePointSample interpolate(const AtmosphereState& state, const AtmosphereSampleStencil& stencil,
                                  double surface_pa, double target_pa) {
  // The surface bound is applied last and wins if the two conflict. `std::clamp` would be
  // undefined for a surface pressure below `top_pressure_pa`.
  const double pressure_pa = std::min(std::max(target_pa, top_pressure_pa), surface_pa);
  const LayerPair layers = layers_around(pressure_pa, surface_pa);
  // Blends each layer across the columns first, then interpolates between the two results. The
  // layers were chosen from the blended surface pressure, so one pair serves all columns and
  // fields.
  const auto value_of = [&](const std::vector<double>& field) {
    const auto in_layer = [&](std::size_t layer) {
      return stencil.blend([&](std::size_t column) { return field[cell_index(column, layer)]; });
    };
    const double lower = in_layer(layers.lower);
    return layers.upper == layers.lower ? lower : lower + (in_layer(layers.upper) - lower) * layers.toward_upper;
  };

  const AtmosphereBuffer& buffer = state.current;
  AtmospherePointSample air{.revision = state.revision,
                            .simulated_time_ns = state.simulated_time_ns,
                            .pressure_pa = pressure_pa,
                            .potential_temperature_k = value_of(buffer.potential_temperature_k),
                            .specific_humidity = std::max(value_of(buffer.specific_humidity), 0.0),
                            .cloud_liquid = std::max(value_of(buffer.cloud_liquid), 0.0),
                            .rain_water = std::max(value_of(buffer.rain_water), 0.0),
                            .cloud_ice = std::max(value_of(buffer.cloud_ice), 0.0),
                            .wind_east_m_s = value_of(buffer.wind_east_m_s),
                            .wind_north_m_s = value_of(buffer.wind_north_m_s),
                            .turbulence = std::max(value_of(buffer.turbulence), 0.0)};
  // The order matters: humidity and density both read the temperature set here. Potential
  // temperature is what gets interpolated, and it becomes a temperature only at the target
  // pressure.
  air.temperature_k = exner_factor(pressure_pa) * air.potential_temperature_k;
  air.relative_humidity = relative_humidity(air);
  air.air_density_kg_m3 = density_kg_m3(air);
  return air;
}

/// A field or a function of the surface cells, blended.
template <class Property>
double blend_surface(std::span<const CoupledSurfaceCell> cells, const AtmosphereSampleStencil& stencil,
                     Property property) {
  // `std::invoke` takes a pointer to a data member as well as one to a member function, so stored
  // and computed properties are blended alike.
  return stencil.blend([&](std::size_t column) { return std::invoke(property, cells[column]); });
}

std::optional<CoupledAtmosphereSample> compose_sample(std::span<const CoupledSurfaceCell> cells,
                                                      const AtmosphereSampleStencil& stencil,
                                                      const Result<AtmospherePointSample>& air) {
  // A failed sample ends as an empty optional here, and its message is dropped.
  if (!air) return std::nullopt;
  using Cell = CoupledSurfaceCell;
  const auto blend = [&](auto property) { return blend_surface(cells, stencil, property); };
  const double water = std::clamp(blend(&Cell::water_fraction), 0.0, 1.0);
  const double sea_k = blend(&Cell::sea_surface_temperature_k);
  // Any share of water counts as over water. With 0.25 water at 290 K and soil at 280 K the
  // surface is at 282.5 K. The ice fraction is scaled by the water share too, so it refers to the
  // whole area: 0.4 ice on 0.5 water gives 0.2.
  return CoupledAtmosphereSample{
      .over_water = water > 0.0,
      .sea_surface_temperature_k = sea_k,
      .atmosphere = *air,
      .surface_temperature_k = water * sea_k + (1.0 - water) * blend(&Cell::upper_soil_temperature_k),
      .water_fraction = water,
      .sea_ice_fraction = water * blend(&Cell::ice_fraction),
      .surface_elevation_m = blend(&Cell::surface_elevation_m),
      .precipitation_rate_kg_m2_s = blend(&Cell::precipitation_rate_kg_m2_s),
      .downward_shortwave_w_m2 = blend(&Cell::downward_shortwave_w_m2),
      .surface_enthalpy_flux_w_m2 = blend(&Cell::surface_enthalpy_flux_w_m2)};
}

}  // namespace

Result<AtmospherePointSample> sample_at_pressure(const AtmosphereState& state, const AtmosphereSampleStencil& stencil,
                                                 double target_pa) {
  // Must precede `surface_pressure_pa`, which indexes the columns with the stencil's cells.
  QM_TRY(validate(stencil, state.current.columns));
  return interpolate(state, stencil, surface_pressure_pa(state, stencil), target_pa);
}

Result<AtmospherePointSample> sample_near_surface(const AtmosphereState& state,
                                                  const AtmosphereSampleStencil& stencil) {
  QM_TRY(validate(stencil, state.current.columns));
  const double surface_pa = surface_pressure_pa(state, stencil);
  // The target is the middle of layer 0 itself, so `layers_around` normally picks that layer
  // alone.
  return interpolate(state, stencil, surface_pa, layer_pressure_pa(0, surface_pa));
}

std::optional<CoupledAtmosphereSample> CoupledAtmosphere::sample_local(const glm::dvec2& local_xz_m) const {
  const std::optional<AtmosphereSampleStencil> stencil = topology.sample_stencil(local_xz_m);
  if (!stencil) return std::nullopt;
  return compose_sample(surface_cells, *stencil, sample_near_surface(state, *stencil));
}

std::optional<CoupledAtmosphereSample> CoupledAtmosphere::sample_local_at_altitude(const glm::dvec2& local_xz_m,
                                                                                   double altitude_m) const {
  const std::optional<AtmosphereSampleStencil> stencil = topology.sample_stencil(local_xz_m);
  if (!stencil || !std::isfinite(altitude_m)) return std::nullopt;
  const double ground_m = blend_surface(surface_cells, *stencil, &CoupledSurfaceCell::surface_elevation_m);
  // Pressure falls by a factor of e per `scale_height_m` above the blended ground: 100,000 Pa
  // becomes about 36,788 Pa after one such height. A point below the ground gets the surface
  // pressure.
  const double thinning = std::exp(std::max(altitude_m - ground_m, 0.0) / -scale_height_m);
  const double target_pa = surface_pressure_pa(state, *stencil) * thinning;
  return compose_sample(surface_cells, *stencil, sample_at_pressure(state, *stencil, target_pa));
}

// The altitude is not passed on, so the air is that of the lowest layer.
std::optional<CoupledAtmosphereSample> CoupledAtmosphere::sample_geodetic(const planet::GeodeticCoord& coord) const {
  const std::optional<glm::dvec2> local_xz_m = topology.local_xz_at(coord);
  return local_xz_m ? sample_local(*local_xz_m) : std::nullopt;
}

std::optional<CoupledAtmosphereSample> CoupledAtmosphere::sample_geodetic_at_altitude(
    const planet::GeodeticCoord& coord) const {
  const std::optional<glm::dvec2> local_xz_m = topology.local_xz_at(coord);
  return local_xz_m ? sample_local_at_altitude(*local_xz_m, coord.altitude_m) : std::nullopt;
}

}  // namespace engine::atmosphere
