/*
 * Moves fluids between a vehicle's stores, the outside and the pipe networks, in two halves around
 * the engines. The first half pushes tank fluid, air and coolant into the pipes and drains
 * exhaust; the second brings coolant back through the radiator inlets. A tank or radiator loses
 * just what the pipes' offer call returns, so whatever was not taken stays in store.
 */
#include "systems/runtime/fluid_devices.hpp"

#include <algorithm>

namespace engine::systems {
namespace {

constexpr float tank_rate_m3_s = 0.01f;
constexpr float tank_pressure_pa = 220'000.0f;
constexpr EffortFlow intake_delivery{.effort = 101'325.0f, .flow = 0.2f};
constexpr float exhaust_rate_m3_s = 0.2f;
constexpr EffortFlow radiator_delivery{.effort = 180'000.0f, .flow = 0.02f};

/// A radiator keeps no more than this in the pipes on its outlet.
constexpr float primed_coolant_m3 = 0.002f;

void empty_into(PipeNetworkRuntime& pipes, Tank& tank, const Step& step) {
  const float offered_m3 = min_number(tank_rate_m3_s * step.dt, tank.stored_m3);
  tank.stored_m3 -=
      pipes.offer(pure_content(tank.substance), {tank_pressure_pa, step.flow_m3_s(offered_m3)}, offered_m3);
}

void prime(PipeNetworkRuntime& pipes, Radiator& radiator, float dt) {
  // With 0.0017 m3 in the pipes and a step of 0.02 s, the gap of 0.0003 m3 is smaller than the
  // 0.0004 m3 the flow allows, so 0.0003 m3 is offered if the radiator holds that much.
  const float offered_m3 =
      std::min({primed_coolant_m3 - pipes.stored_amount, radiator_delivery.flow * dt, radiator.stored_m3});
  radiator.stored_m3 -= pipes.offer(radiator.content, radiator_delivery, offered_m3);
}

void take_back(PipeNetworkRuntime& pipes, Radiator& radiator, float dt) {
  const auto returned =
      pipes.consume_with_state(std::min(radiator_delivery.flow * dt, radiator.capacity_m3 - radiator.stored_m3));
  // Mixing needs the volume stored before the return, so it must come ahead of the addition, which
  // takes place only if mix_in succeeds.
  if (returned && radiator.content.mix_in(radiator.stored_m3, returned->state.content, returned->amount)) {
    radiator.stored_m3 = std::min(radiator.stored_m3 + returned->amount, radiator.capacity_m3);
  }
}

}  // namespace

void FluidDevices::add(const DeviceSite& site) {
  const auto add_store = [&](std::vector<Store>& stores, ComponentIndex component, std::string_view port) {
    if (const NetworkSlot network = site.network(port)) stores.push_back({component, *network});
  };
  if (const auto tank = site.component<Tank>()) add_store(tanks_, *tank, "fluid");
  if (const auto radiator = site.component<Radiator>()) {
    // The two ports are looked up separately, so a radiator with one pipe missing still works on
    // its other side.
    add_store(radiator_outlets_, *radiator, "coolant out");
    add_store(radiator_inlets_, *radiator, "coolant in");
  }

  const bool is_intake = site.adapter == parts::Adapter::AirIntake;
  if (!is_intake && site.adapter != parts::Adapter::Exhaust) return;
  if (const NetworkSlot network = site.network(is_intake ? "air" : "exhaust"))
    openings_.push_back({*network, is_intake});
}

void FluidDevices::feed_networks(const Step& step) const {
  for (const auto& [tank, network] : tanks_) empty_into(step.pipes(network), step.state.component<Tank>(tank), step);
  for (const auto& [network, is_intake] : openings_) {
    if (is_intake) {
      step.pipes(network).offer(pure_content(matter::Substance::Air), intake_delivery, intake_delivery.flow * step.dt);
    } else {
      step.pipes(network).drain(step.dt * exhaust_rate_m3_s);
    }
  }
  for (const auto& [radiator, network] : radiator_outlets_) {
    prime(step.pipes(network), step.state.component<Radiator>(radiator), step.dt);
  }
}

void FluidDevices::return_coolant(const Step& step) const {
  for (const auto& [radiator, network] : radiator_inlets_) {
    take_back(step.pipes(network), step.state.component<Radiator>(radiator), step.dt);
  }
}

}  // namespace engine::systems
