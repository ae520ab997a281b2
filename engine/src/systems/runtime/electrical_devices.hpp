#pragma once

#include <vector>

#include "systems/runtime/device_site.hpp"

namespace engine::systems {

/// Batteries, generators, lights and beacons.
class ElectricalDevices {
 public:
  void add(const DeviceSite& site);

  /// Renews what each battery may give in this tick.
  void offer_batteries(const Step& step) const;

  /// Says what each generator's shaft could supply. The energy is taken only when a load draws it.
  void offer_generators(const Step& step) const;

  void charge_batteries(const Step& step) const;
  void light_lamps(const Step& step) const;

 private:
  struct BatterySite {
    ComponentIndex component;
    PowerInlet terminal;
    float charge_efficiency;
  };

  struct GeneratorSite {
    ComponentIndex component;
    LogicSlot outlet;
    NetworkSlot shaft;
  };

  struct Lamp {
    ComponentIndex component;
    LogicSlot control;
    PowerInlet inlet;
    float rated_power_w;
    float flash_frequency_hz;
    float duty_cycle;

    bool is_due(const ElectricalLoad& load) const;
    float clock_period_s() const;
  };

  std::vector<BatterySite> batteries_;
  std::vector<GeneratorSite> generators_;
  std::vector<Lamp> lamps_;
};

}  // namespace engine::systems
