#pragma once

#include <cmath>

#include "support/numbers.hpp"
#include "support/schema.hpp"

namespace engine::systems {

/// An operating point: pressure and volume flow in a pipe, torque and angular speed on a shaft, volts and amperes on a
/// wire.
struct EffortFlow {
  float effort = 0.0f;
  float flow = 0.0f;

  float power_w() const { return std::abs(effort * flow); }

  /// With 0 for whatever overflowed, because a save holds finite numbers only.
  EffortFlow made_finite() const { return {finite_or_zero(effort), finite_or_zero(flow)}; }

  bool operator==(const EffortFlow&) const = default;
};

constexpr auto schema_of(schema::Of<EffortFlow>) {
  using Self = EffortFlow;
  return schema::record("EffortFlow", QM_FIELD(effort), QM_FIELD(flow));
}

}  // namespace engine::systems
