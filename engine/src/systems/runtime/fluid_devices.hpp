#pragma once

#include <vector>

#include "systems/runtime/device_site.hpp"

namespace engine::systems {

/// Tanks, air intakes, exhausts and radiators. One whose port opens onto no pipe does nothing.
class FluidDevices {
 public:
  void add(const DeviceSite& site);

  /// Before the engines run: fills their supply lines and clears their exhausts.
  void feed_networks(const Step& step) const;

  /// After they have: radiators take back what the engines passed on.
  void return_coolant(const Step& step) const;

 private:
  /// A tank or a radiator, and one of its networks.
  struct Store {
    ComponentIndex component;
    std::uint32_t network;
  };

  /// An air intake or an exhaust.
  struct Opening {
    std::uint32_t network;
    bool is_intake;
  };

  std::vector<Store> tanks_;
  std::vector<Opening> openings_;
  std::vector<Store> radiator_outlets_;
  std::vector<Store> radiator_inlets_;
};

}  // namespace engine::systems
