#pragma once

#include <algorithm>
#include <array>
#include <cmath>
#include <cstddef>

// How a column of air is layered, and the laws of air that several processes share.
namespace engine::atmosphere {

inline constexpr std::size_t layer_count = 12;

inline constexpr double zero_celsius_k = 273.15;
inline constexpr double scale_height_m = 8400.0;
inline constexpr double dry_air_gas_constant_j_kg_k = 287.05;
inline constexpr double air_heat_capacity_j_kg_k = 1004.0;

/// A column's air is split into layers of equal mass: standard gravity times the number of layers.
inline constexpr double surface_pressure_per_layer_mass = 117.6798;

/// Higher ground weighs on the pressure as if it ended here, or the peaks would leave the model's bounds.
inline constexpr double max_pressure_elevation_m = 5000.0;

/// The height by which the ground thins the air above it.
inline double pressure_elevation_m(double surface_elevation_m) {
  return std::clamp(surface_elevation_m, 0.0, max_pressure_elevation_m);
}

/// Interface 0 is the ground. The lower interfaces follow the surface pressure and the upper ones are fixed.
inline double interface_pressure_pa(std::size_t interface, double surface_pressure_pa) {
  static constexpr std::array<double, layer_count + 1> surface_share{1.0,  0.92, 0.83, 0.72, 0.60, 0.48, 0.36,
                                                                     0.25, 0.15, 0.08, 0.03, 0.0,  0.0};
  static constexpr std::array<double, layer_count + 1> fixed_pa{0,    0,    0,    0,    0,    0,   1000,
                                                                2000, 3000, 3000, 3000, 3000, 1000};
  return surface_share[interface] * surface_pressure_pa + fixed_pa[interface];
}

inline double layer_pressure_pa(std::size_t layer, double surface_pressure_pa) {
  return (interface_pressure_pa(layer, surface_pressure_pa) + interface_pressure_pa(layer + 1, surface_pressure_pa)) *
         0.5;
}

/// Temperature over potential temperature at a pressure.
inline double exner_factor(double pressure_pa) { return std::pow(pressure_pa / 100'000.0, 0.2858565737051793); }

inline double vapour_pressure_pa(double pressure_pa, double specific_humidity) {
  return pressure_pa * specific_humidity / (0.622 + 0.378 * specific_humidity);
}

/// The vapour pressure of saturated air against temperature, in the Magnus form.
template <class Float>
struct SaturationCurve {
  Float at_freezing_pa;
  Float growth;
  Float offset_c;

  Float pressure_pa(Float temperature_c) const {
    return at_freezing_pa * std::exp(growth * temperature_c / (temperature_c + offset_c));
  }
};

template <class Float>
inline constexpr SaturationCurve<Float> saturation_over_water{Float(611.2), Float(17.67), Float(243.5)};

}  // namespace engine::atmosphere
