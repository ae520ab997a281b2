#pragma once

#include <optional>
#include <vector>

#include "systems/runtime/device_site.hpp"

namespace engine::systems {

/// An engine burns while its starter is on or it is running, for as long as it gets fuel, air and coolant and can pass
/// on its coolant and its exhaust.
class DieselEngines {
 public:
  explicit DieselEngines(const std::vector<PipeNetworkRuntime>& networks);

  void add(const DeviceSite& site);
  void tick(const Step& step) const;

 private:
  /// The blocks that offer some service on a network. Two are enough to tell whether one is not the engine itself.
  class Providers {
   public:
    void add(const parts::Cell& block);
    bool has_other_than(const parts::Cell& block) const { return has_several_ || (first_ && *first_ != block); }

   private:
    std::optional<parts::Cell> first_;
    bool has_several_ = false;
  };

  struct Services {
    Providers air;
    Providers venting;
    Providers coolant_supply;
    Providers coolant_return;
    Providers shaft_load;
  };

  struct Installation {
    ComponentIndex component;
    LogicSlot throttle;
    LogicSlot starter;
    LogicSlot revolutions;
    NetworkSlot fuel;
    NetworkSlot air;
    NetworkSlot exhaust;
    NetworkSlot shaft;
    NetworkSlot coolant_in;
    NetworkSlot coolant_out;
    std::optional<EngineFault> plumbing_fault;  ///< without one, all six networks are there

    std::optional<EngineFault> burn(const Step& step, float opening, float temperature_k) const;
    void tick(const Step& step) const;
  };

  std::optional<EngineFault> check_plumbing(const Installation& engine, const parts::Cell& anchor) const;

  std::vector<Services> services_;  ///< by network
  std::vector<Installation> engines_;
};

}  // namespace engine::systems
