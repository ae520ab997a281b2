#pragma once

#include <algorithm>
#include <cstdint>

#include "support/numbers.hpp"
#include "support/schema.hpp"

namespace engine::atmosphere {

/// Turns the weather time that a patch is handed into whole steps.
struct AtmosphereScheduler {
  /// The number of steps to run now. Time beyond `max_steps` is kept for later calls.
  std::uint32_t advance(std::uint64_t elapsed_ns) {
    ensure(step_ns != 0, "atmosphere step length must not be zero");
    accumulator_ns = saturating_add(accumulator_ns, elapsed_ns);
    const std::uint64_t steps = std::min<std::uint64_t>(max_steps, accumulator_ns / step_ns);
    accumulator_ns -= steps * step_ns;
    return static_cast<std::uint32_t>(steps);
  }

  bool operator==(const AtmosphereScheduler&) const = default;

  std::uint64_t step_ns = 30'000'000'000;
  std::uint64_t accumulator_ns = 0;
  std::uint32_t max_steps = 8;
};

constexpr auto schema_of(schema::Of<AtmosphereScheduler>) {
  using Self = AtmosphereScheduler;
  return schema::record("AtmosphereScheduler", QM_FIELD(step_ns), QM_FIELD(accumulator_ns), QM_FIELD(max_steps));
}

constexpr double seconds_of(std::uint64_t duration_ns) { return static_cast<double>(duration_ns) * 1e-9; }

}  // namespace engine::atmosphere
