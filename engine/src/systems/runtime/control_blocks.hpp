#pragma once

#include <array>
#include <vector>

#include "systems/controls.hpp"
#include "systems/runtime/device_site.hpp"

namespace engine::systems {

/// Seats, levers, switches and sensors: how the driver and the world get into a vehicle's logic.
class ControlBlocks {
 public:
  void add(const DeviceSite& site);
  void publish(LogicNetwork& logic, const SystemControlInput& controls, const SensorSamples& samples) const;

 private:
  struct Sensor {
    parts::Cell anchor;
    parts::Adapter adapter;
    std::array<LogicSlot, 3> outputs;

    void publish(LogicNetwork& logic, const SensorSample& sample) const;
  };

  std::vector<LogicSlot> throttles_;
  std::vector<LogicSlot> steerings_;
  std::vector<LogicSlot> starters_;
  std::vector<LogicSlot> brakes_;
  std::vector<Sensor> sensors_;
};

}  // namespace engine::systems
