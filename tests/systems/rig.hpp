/*
 * Wraps a grid, the runtime derived from it and the sensor samples, so tests can tick a design and
 * look inside by block and port. The accessors return references into the runtime and raise an
 * exception for an unknown component or port.
 */
#pragma once

#include <string_view>

#include "designs/designs.hpp"
#include "systems/runtime.hpp"

namespace systems_tests {

using designs::block;
using engine::matter::Substance;
using engine::parts::Cell;
using engine::parts::VehicleGrid;
using namespace engine::systems;

inline constexpr float dt = 0.02f;
inline constexpr SystemControlInput full_ahead{.throttle = 1, .starter = true};

/// A design on the test bench. It need not hold together.
struct Rig {
  VehicleGrid grid;
  // Built from grid, which must therefore be declared first.
  VehicleSystemsRuntime runtime{VehicleSystems::derive(grid), grid};
  SensorSamples samples;

  // Runs the earlier ticks for their effect and returns only the output of the last. A count of 0
  // still runs one tick.
  SystemsTickOutput tick(const SystemControlInput& controls = {}, int count = 1) {
    while (--count > 0) runtime.tick_with_sensors(grid, controls, samples, dt);
    return runtime.tick_with_sensors(grid, controls, samples, dt);
  }

  template <class Component>
  Component& at(const Cell& anchor) {
    return runtime.component<Component>(runtime.component_index(anchor).value());
  }

  PipeNetworkRuntime& pipes(const Cell& anchor, std::string_view port) {
    return runtime.pipe_networks[runtime.network_index(anchor, port).value()];
  }

  float number(const Cell& anchor, std::uint8_t index) const {
    return runtime.logic.number(runtime.logic.find({anchor, index}));
  }
};

}  // namespace systems_tests
