#pragma once

#include "systems/effort_flow.hpp"

namespace engine::systems {

/// What a clutch or a gearbox makes of the torque and speed on its input shaft.
struct Transmission {
  EffortFlow output;
  float input_power_w = 0.0f;
  float output_power_w = 0.0f;
};

struct TransmissionRating {
  float efficiency;
  float maximum_torque_nm;  ///< that a clutch takes in, or a gearbox gives out
};

/// A clutch keeps the speed, and passes as much of the torque as it is engaged.
Transmission clutch_transmission(EffortFlow input, float engagement, TransmissionRating rating);

/// A negative ratio reverses the output.
Transmission gearbox_transmission(EffortFlow input, float reduction_ratio, TransmissionRating rating);

}  // namespace engine::systems
