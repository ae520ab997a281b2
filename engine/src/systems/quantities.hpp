#pragma once

#include <algorithm>
#include <limits>

#include "support/numbers.hpp"

// Devices clamp instead of failing. A parameter or a signal that is not finite counts as 0.
namespace engine::systems {

/// Stands for a rating that a part does not give.
inline constexpr float unlimited = std::numeric_limits<float>::max();

inline float non_negative(float value) { return std::max(finite_or_zero(value), 0.0f); }

/// From 0 to 1.
inline float as_share(float value) { return std::clamp(finite_or_zero(value), 0.0f, 1.0f); }

/// From -1 to 1.
inline float as_deflection(float value) { return std::clamp(finite_or_zero(value), -1.0f, 1.0f); }

/// An efficiency that is safe to divide by.
inline float as_divisor(float efficiency) { return std::clamp(efficiency, 0.0001f, 1.0f); }

}  // namespace engine::systems
