#pragma once

#include "parts/cell.hpp"
#include "support/schema.hpp"

namespace engine::systems {

/// What a vehicle's driver is doing, as the client sent it.
struct SystemControlInput {
  float throttle = 0.0f;
  bool starter = false;
  float steering = 0.0f;
  bool brake = false;

  bool operator==(const SystemControlInput&) const = default;
};

constexpr auto schema_of(schema::Of<SystemControlInput>) {
  using Self = SystemControlInput;
  return schema::record("SystemControlInput", QM_FIELD(throttle), QM_FIELD(starter), QM_FIELD(steering),
                        QM_FIELD(brake));
}

/// What one sensor block measures in a tick.
struct SensorSample {
  glm::vec3 position_m;  ///< east, up and north in the simulation frame
  float speed_m_s = 0.0f;
  float heading_rad = 0.0f;  ///< from north toward east
  float temperature_c = 0.0f;
  float pressure_pa = 0.0f;
};

/// By anchor. A sensor without a sample keeps its last reading.
using SensorSamples = parts::CellMap<SensorSample>;

}  // namespace engine::systems
