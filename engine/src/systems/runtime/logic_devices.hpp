#pragma once

#include <vector>

#include "systems/runtime/device_site.hpp"

namespace engine::systems {

/// Adders, AND gates and PID controllers. Each reads what the last propagation brought, so a link from one to another
/// is a tick of delay.
class LogicDevices {
 public:
  void add(const DeviceSite& site);
  void tick(const Step& step) const;

 private:
  struct Gate {
    LogicSlot first;
    LogicSlot second;
    LogicSlot result;
  };

  struct Limits {
    float minimum;
    float maximum;

    float apply(float value) const { return std::min(std::max(value, minimum), maximum); }
  };

  struct Controller {
    Gate ports;  ///< the setpoint, the process value and the output
    ComponentIndex component;
    float proportional_gain;
    float integral_gain_per_s;
    float derivative_gain_s;
    Limits integral;
    Limits output;

    void tick(const Step& step) const;
  };

  std::vector<Gate> adders_;
  std::vector<Gate> and_gates_;
  std::vector<Controller> controllers_;
};

}  // namespace engine::systems
