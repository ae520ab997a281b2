#pragma once

#include <cmath>

#include "support/numbers.hpp"

namespace engine::atmosphere {

/// The nearest integer, ties to even: `std::rint` in a form that vectorises on every processor.
inline double nearest_integer(double value) {
  constexpr double first_without_fraction = 0x1p52;
  const double magnitude = std::abs(value);
  const double rounded = (magnitude + first_without_fraction) - first_without_fraction;
  return std::copysign(magnitude < first_without_fraction ? rounded : magnitude, value);
}

/// The nearest multiple of `quantum`; 0 for a value that is not finite.
inline double quantized(double value, double quantum) {
  const double snapped = nearest_integer(value / quantum) * quantum;
  return std::abs(value) < infinity<double> ? snapped : 0.0;
}

inline double quantized_non_negative(double value, double quantum) {
  const double snapped = quantized(value, quantum);
  return snapped > 0.0 ? snapped : 0.0;
}

}  // namespace engine::atmosphere
