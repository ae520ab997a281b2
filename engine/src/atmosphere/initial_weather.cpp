/*
 * Builds a starting checkpoint one column at a time. A column's direction from the planet's centre
 * yields its ground through the caller's `ground_at`, and its position yields a Pattern, from
 * which the air layers and the surface heat are both worked out. The seed enters only as a phase
 * that shifts the waves, so the same seed, topology and ground give the same weather. Air and
 * ground start from the same surface temperature. The air is quantized once, after the last column
 * is filled.
 */
#include "atmosphere/initial_weather.hpp"

#include <algorithm>

#include "atmosphere/columns.hpp"
#include "planet/sampling.hpp"
#include "support/split_mix.hpp"

namespace engine::atmosphere {
namespace {

constexpr double sea_level_pressure_pa = 101'325.0;
constexpr double lapse_rate_k_m = 0.0065;
constexpr double front_half_width = 0.22;  ///< in the sine of the band phase
// Indexed by biome code through `at`, so a code of 11 or more throws instead of reading past the
// end.
constexpr std::array land_albedo_by_biome{0.08, 0.08, 0.72, 0.3, 0.14, 0.14, 0.2, 0.34, 0.13, 0.13, 0.28};

/// The large-scale weather over one column.
struct Pattern {
  double band_phase_rad;
  double cloudiness;
  double front;
  double warmth_k;
  double polarity;  ///< 0 at the equator, 1 at a pole
};

// The shift leaves 53 bits, which a double holds exactly, so the fraction lies in [0, 1) and the
// phase stays below a full turn.
double seed_phase_rad(std::uint64_t seed) { return static_cast<double>(mix64(seed) >> 11) * 0x1p-53 * tau<double>; }

/// Plane waves through the planet, so that neighbouring patches agree where they overlap.
Pattern pattern_at(const glm::dvec3& position_m, double latitude_rad, double phase_rad) {
  const double short_waves = ((0.73 * position_m.x + 0.31 * position_m.y) - 0.61 * position_m.z) / 42'000.0;
  const double long_waves = (0.35 * position_m.z + (0.91 * position_m.y - 0.22 * position_m.x)) / 60'000.0;
  // Unlike the other two, this one is already in radians: 18'000 m is one radian, which makes a
  // wave of about 113 km.
  const double warmth_rad = (0.49 * position_m.z + (-0.77 * position_m.y + 0.41 * position_m.x)) / 18'000.0;
  // The two phases are added before the sine is taken, so together they make one plane wave, about
  // 36 km long, and not two that overlap.
  const double band_phase_rad = (long_waves + short_waves) * tau<double> + phase_rad;
  const double band = std::sin(band_phase_rad);
  // The sine crosses zero twice in a wave, and the cosine factor keeps only the rising crossing.
  // At phase 0 the front is 1 and cloudiness 0.5; half a wave later cloudiness is again 0.5 but
  // the front is 0.
  return {.band_phase_rad = band_phase_rad,
          .cloudiness = glm::smoothstep(-front_half_width, front_half_width, band),
          .front = std::exp(-squared(band / front_half_width)) * std::max(std::cos(band_phase_rad), 0.0),
          .warmth_k = std::sin(warmth_rad + phase_rad),
          .polarity = std::abs(latitude_rad) / (0.5 * pi<double>)};
}

double surface_temperature_k(const Pattern& pattern, double elevation_m) {
  // At sea level, before the warmth of up to 1 K either way, a clear equator has 303 K and a fully
  // clouded pole 260 K. Ground below sea level counts as sea level.
  const double at_sea_level_k = (303.0 - 35.0 * pattern.polarity) - 8.0 * pattern.cloudiness;
  return std::clamp(pattern.warmth_k + (at_sea_level_k - lapse_rate_k_m * std::max(elevation_m, 0.0)), 190.0, 330.0);
}

double surface_pressure_pa(const Pattern& pattern, double elevation_m) {
  const double standard_pa = sea_level_pressure_pa * std::exp(pressure_elevation_m(elevation_m) / -scale_height_m);
  // Cloudiness shifts the pressure from -350 Pa in the clear to +350 Pa under full cloud, and a
  // front takes off up to 900 Pa more.
  return std::clamp(-900.0 * pattern.front + ((pattern.cloudiness - 0.5) * 700.0 + standard_pa),
                    min_surface_pressure_pa, max_surface_pressure_pa);
}

/// How strongly a layer shares in what fades or peaks with height.
struct LayerShares {
  double humidity;
  double cloud;
  double turbulence;
};

const std::array<LayerShares, layer_count>& layer_shares() {
  // Built on the first call, which the language makes safe for threads that arrive together.
  // Humidity falls by a factor of e every three layers; cloud peaks at layer 3 and turbulence at
  // layer 2.
  static const auto shares = [] {
    std::array<LayerShares, layer_count> table{};
    for (std::size_t layer = 0; layer < layer_count; ++layer) {
      const auto level = static_cast<double>(layer);
      table[layer] = {.humidity = std::exp(level / -3.0),
                      .cloud = std::exp(squared(level - 3.0) / -5.0),
                      .turbulence = std::exp(squared(level - 2.0) / -6.0)};
    }
    return table;
  }();
  return shares;
}

void fill_column(AtmosphereBuffer& air, std::size_t column, const Pattern& pattern, double elevation_m) {
  const double surface_k = surface_temperature_k(pattern, elevation_m);
  const double surface_humidity = 0.004 * pattern.front + ((1.0 - pattern.polarity) * 0.01 + 0.003);
  const double meander = std::sin(pattern.band_phase_rad + 0.7);
  air.surface_pressure_pa[column] = surface_pressure_pa(pattern, elevation_m);
  for (std::size_t layer = 0; layer < layer_count; ++layer) {
    const std::size_t cell = cell_index(column, layer);
    const LayerShares& shares = layer_shares()[layer];
    const auto level = static_cast<double>(layer);
    const double height = level / layer_count;
    // Every layer of a column gets the same mass, because the layers split the surface pressure
    // evenly.
    air.air_mass_kg_m2[cell] = air.surface_pressure_pa[column] / surface_pressure_per_layer_mass;
    // Warming by 3 K a layer keeps the column stable. The cold of a front fades upwards, from 2.5
    // K at layer 0 to about 0.2 K at layer 11.
    air.potential_temperature_k[cell] = (3.0 * level + surface_k) - (1.0 - height) * 2.5 * pattern.front;
    air.specific_humidity[cell] = shares.humidity * surface_humidity;
    air.cloud_liquid[cell] = shares.cloud * 0.0012 * pattern.front;
    air.wind_east_m_s[cell] = (1.0 - 0.4 * height) * 12.0 * pattern.front + 4.0;
    air.wind_north_m_s[cell] = (1.0 - 0.3 * height) * 5.0 * meander - 2.0;
    air.turbulence[cell] = shares.turbulence * 6.0 * pattern.front;
  }
}

CoupledSurfaceCell surface_cell(const ColumnGround& ground, double surface_k) {
  CoupledSurfaceCell cell{.surface_elevation_m = ground.elevation_m,
                          .land_albedo = land_albedo_by_biome.at(ground.biome_code)};
  const auto water_heat_j_m2 = [](double temperature_k, double mass_kg_m2) {
    return (temperature_k - zero_celsius_k) * (mass_kg_m2 * sea_water_heat_capacity_j_kg_k);
  };
  // Heat is counted from zero Celsius, so a surface below freezing starts with negative heat. Soil
  // and ocean stores are both filled, whatever covers the cell.
  cell.soil_upper_heat_j_m2 = (surface_k - zero_celsius_k) * upper_soil_heat_capacity_j_m2_k;
  cell.soil_deep_heat_j_m2 = ((surface_k - 1.0) - zero_celsius_k) * deep_soil_heat_capacity_j_m2_k;
  cell.ocean_mixed_heat_j_m2 = water_heat_j_m2(surface_k, cell.ocean_mixed_mass_kg_m2);
  cell.ocean_deep_heat_j_m2 = water_heat_j_m2(surface_k - 2.0, cell.ocean_deep_mass_kg_m2);
  if (ground.water_level_m) {
    cell.water_fraction = 1.0;
    cell.water_depth_m =
        std::clamp<double>(*ground.water_level_m - ground.elevation_m, min_water_depth_m, max_water_depth_m);
  }
  return cell;
}

}  // namespace

ColumnGround canonical_ground(const glm::dvec3& direction) {
  const planet::PlanetFieldSample sample = planet::planet_sample_without_slope(direction);
  return {.elevation_m = sample.surface_elevation_m,
          .water_level_m = sample.water_level_m(),
          .biome_code = sample.biome_code};
}

CoupledAtmosphereCheckpoint initial_weather(std::uint64_t seed, const RegionalAtmosphereTopology& topology,
                                            GroundAt ground_at) {
  const std::size_t columns = topology.cells.size();
  // Fields that `fill_column` does not write, such as rain water and cloud ice, keep what this
  // uniform start gives them.
  CoupledAtmosphereCheckpoint weather{
      .center = topology.center,
      .buffer = AtmosphereBuffer::horizontally_uniform(columns, sea_level_pressure_pa, 285.0, 0.006),
      .surface_cells = std::vector<CoupledSurfaceCell>(columns)};

  for_each_column(columns, [&](std::size_t column) {
    const planet::GeodeticCoord& place = topology.cells[column].geodetic;
    const glm::dvec3 direction = place.direction();
    const ColumnGround ground = ground_at(direction);
    const Pattern pattern =
        pattern_at(direction * (place.altitude_m + planet::planet_radius_m), place.latitude_rad, seed_phase_rad(seed));
    fill_column(weather.buffer, column, pattern, ground.elevation_m);
    weather.surface_cells[column] = surface_cell(ground, surface_temperature_k(pattern, ground.elevation_m));
  });
  weather.buffer.quantize_in_place();
  return weather;
}

}  // namespace engine::atmosphere
