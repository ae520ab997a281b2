/*
 * Works out the torque, speed and power that leave a clutch or a gearbox, and the power drawn for
 * them; input that is not finite yields a default Transmission.
 */
#include "systems/runtime/transmission.hpp"

#include "systems/quantities.hpp"

namespace engine::systems {
namespace {

constexpr float min_ratio = 0.0001f;

float limited(float torque_nm, const TransmissionRating& rating) {
  const float limit_nm = non_negative(rating.maximum_torque_nm);
  return std::clamp(torque_nm, -limit_nm, limit_nm);
}

}  // namespace

Transmission clutch_transmission(EffortFlow input, float engagement, TransmissionRating rating) {
  if (input != input.made_finite()) return {};
  const EffortFlow gripped{limited(input.effort * as_share(engagement), rating), input.flow};
  const EffortFlow output{as_share(rating.efficiency) * gripped.effort, input.flow};
  return {output, gripped.power_w(), finite_or_zero(output.power_w())};
}

Transmission gearbox_transmission(EffortFlow input, float reduction_ratio, TransmissionRating rating) {
  if (input != input.made_finite() || !std::isfinite(reduction_ratio)) return {};
  // A ratio of 0 becomes 0.0001, so the speed is never divided by zero, and the sign survives.
  const float ratio = std::copysign(std::max(std::abs(reduction_ratio), min_ratio), reduction_ratio);
  const float efficiency = as_share(rating.efficiency);
  const EffortFlow output{limited(input.effort * ratio * efficiency, rating), input.flow / ratio};
  const float output_power_w = finite_or_zero(output.power_w());
  // Derived back from the limited output, so torque cut off by the rating draws no power: 360 Nm
  // at 50 rad/s and efficiency 0.9 draw 20000 W.
  return {output, efficiency > 0.0f ? output_power_w / efficiency : 0.0f, output_power_w};
}

}  // namespace engine::systems
