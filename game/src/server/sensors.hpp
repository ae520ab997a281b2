#pragma once

#include "server/build_frame.hpp"
#include "server/world/weather.hpp"

namespace game::server {

/// What the sensors of a running vehicle measure now. One that is nowhere, or has no air, keeps its last reading.
systems::SensorSamples sample_sensors(const BuildFrame& frame, const Weather& weather);

}  // namespace game::server
