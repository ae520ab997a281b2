#pragma once

#include <cstdint>
#include <memory>
#include <optional>
#include <string_view>

#include "parts/grid.hpp"
#include "support/binary.hpp"
#include "systems/controls.hpp"
#include "systems/electrical_supply.hpp"
#include "systems/network_index.hpp"
#include "systems/state.hpp"
#include "systems/tick_output.hpp"
#include "systems/topology.hpp"

namespace engine::systems {

class Devices;

/// The live systems of one vehicle: their state, and the indexes that spare a tick every search. It is a plain value,
/// whose binary form is that of its state.
class VehicleSystemsRuntime : public SystemsState {
 public:
  VehicleSystemsRuntime() = default;

  /// With full fuel tanks, radiators and batteries, and empty pipes.
  VehicleSystemsRuntime(const VehicleSystems& topology, const parts::VehicleGrid& grid);

  /// Of two components with one anchor, the later counts.
  explicit VehicleSystemsRuntime(SystemsState state);

  /// Advances every device by one step. The grid is the one that the runtime was made from, and is read only on the
  /// first tick and when its revision changes.
  SystemsTickOutput tick_with_sensors(const parts::VehicleGrid& grid, const SystemControlInput& controls,
                                      const SensorSamples& samples, float dt);

  /// The network that a block's transport port opens onto.
  NetworkSlot network_index(const parts::Cell& block, std::string_view port) const {
    return networks_.find(block, port);
  }

  /// The supply port of the battery or generator that feeds this port.
  std::optional<parts::LogicPortKey> electric_source(const parts::LogicPortKey& key) const;

  // For loads that are served after the tick, from what it has left: ask, draw, then record.
  float available_electric_power_w(const parts::Cell& block, std::uint8_t index, float dt) const;
  float consume_electric_power_w(const parts::Cell& block, std::uint8_t index, float requested_w, float dt);
  void record_electrical_demand(const parts::Cell& block, float requested_w, float delivered_w);

 private:
  NetworkIndex networks_;
  ElectricalSupply supply_;
  std::shared_ptr<const Devices> devices_;  ///< holds only places in the state, so copies can share it
  std::uint64_t grid_revision_ = 0;
};

}  // namespace engine::systems

template <>
struct support::binary::Codec<engine::systems::VehicleSystemsRuntime> {
  static void read(Reader& reader, engine::systems::VehicleSystemsRuntime& runtime);
  static void write(Writer& writer, const engine::systems::VehicleSystemsRuntime& runtime);
};
