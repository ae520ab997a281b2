#pragma once

#include "systems/runtime/control_blocks.hpp"
#include "systems/runtime/diesel_engines.hpp"
#include "systems/runtime/drives.hpp"
#include "systems/runtime/electrical_devices.hpp"
#include "systems/runtime/fluid_devices.hpp"
#include "systems/runtime/logic_devices.hpp"
#include "systems/runtime/network_components.hpp"

namespace engine::systems {

/// Every device of a vehicle with its parameters, networks and ports looked up. Each family takes the blocks that are
/// its own, and runs them in the order of their anchors.
class Devices {
 public:
  Devices(const parts::VehicleGrid& grid, const SystemsState& state, const NetworkIndex& networks);

  SystemsTickOutput tick(const Step& step, SystemControlInput controls, const SensorSamples& samples) const;

 private:
  ControlBlocks control_blocks_;
  LogicDevices logic_devices_;
  FluidDevices fluid_devices_;
  DieselEngines engines_;
  ElectricalDevices electrical_devices_;
  NetworkComponents network_components_;
  Drives drives_;
};

}  // namespace engine::systems
