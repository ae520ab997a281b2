#pragma once

#include <variant>
#include <vector>

#include "systems/runtime/device_site.hpp"
#include "systems/runtime/transmission.hpp"

namespace engine::systems {

/// The parts that sit between two pipe networks, or drive one. Each runs once a tick, but waits until another has
/// filled its input, so a chain of them settles within the tick whatever the order of its blocks.
class NetworkComponents {
 public:
  void add(const DeviceSite& site);
  void tick(const Step& step) const;

 private:
  struct Clutch {
    LogicSlot engagement;
    TransmissionRating rating;

    void run(const Step& step, PipeNetworkRuntime& in, PipeNetworkRuntime& out) const;
  };

  struct Gearbox {
    float reduction_ratio;
    TransmissionRating rating;

    void run(const Step& step, PipeNetworkRuntime& in, PipeNetworkRuntime& out) const;
  };

  struct Pump {
    LogicSlot control;
    PowerInlet inlet;
    float maximum_flow_m3_s;
    float maximum_pressure_rise_pa;
    float efficiency;

    void run(const Step& step, PipeNetworkRuntime& in, PipeNetworkRuntime& out) const;
  };

  struct Valve {
    LogicSlot control;
    float maximum_flow_m3_s;
    float reference_pressure_pa;

    void run(const Step& step, PipeNetworkRuntime& first, PipeNetworkRuntime& second) const;
  };

  struct TorqueSensor {
    LogicSlot revolutions;
    LogicSlot torque;

    void run(const Step& step, PipeNetworkRuntime& first, PipeNetworkRuntime& second) const;
  };

  struct Motor {
    LogicSlot throttle;
    LogicSlot enabled;
    LogicSlot revolutions;
    PowerInlet inlet;
    float efficiency;
    float maximum_input_power_w;
    float maximum_torque_nm;
    float maximum_speed_rad_s;

    /// The torque and speed on at most `budget_w` of electric power.
    EffortFlow output(const LogicNetwork& logic, float budget_w) const;
    void run(const Step& step, PipeNetworkRuntime& out) const;
  };

  using Device = std::variant<Clutch, Gearbox, Pump, Valve, TorqueSensor, Motor>;

  struct Component {
    std::uint32_t first;  ///< its networks; a motor's one network is both
    std::uint32_t second;
    Device device;

    bool works_both_ways() const;
    bool waits(const Step& step) const;
    void run(const Step& step) const;
  };

  void add_bridge(const DeviceSite& site, std::string_view first_port, std::string_view second_port, Device device);
  void add_motor(const DeviceSite& site);

  std::vector<Component> components_;
};

}  // namespace engine::systems
