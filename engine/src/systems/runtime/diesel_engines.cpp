/*
 * Runs engines that turn fuel and air into shaft torque, heat and exhaust. The constructor first
 * records, for each pipe network, which blocks offer what an engine needs; add uses that record to
 * settle an engine's plumbing fault once, so it covers only the networks given at construction.
 * Each tick an engine without such a fault may try to burn, and the outcome sets its running flag,
 * which steers its speed, temperature and shaft drive. The changing values live in the systems
 * state, while this class keeps slots and plumbing faults.
 */
#include "systems/runtime/diesel_engines.hpp"

#include "systems/quantities.hpp"

namespace engine::systems {
namespace {

using matter::ambient_temperature_k;
using matter::ContentMetadata;

/// A quantity that grows in step with the throttle.
struct ThrottleCurve {
  float idle;
  float added_at_full;

  float at(float opening) const { return idle + added_at_full * opening; }
};

constexpr ThrottleCurve fuel_rate_m3_s{1e-5f, 4e-5f};
constexpr ThrottleCurve target_rpm{700.0f, 2300.0f};
constexpr ThrottleCurve heating_k_s{20.0f, 80.0f};
constexpr ThrottleCurve torque_nm{0.0f, 420.0f};

constexpr float air_per_fuel = 14.5f;
constexpr float coolant_rate_m3_s = 0.02f;
// A share from 0.99 up to 1 still burns, with all flows scaled down to it; anything lower counts
// as starved.
constexpr float starvation_share = 0.99f;
constexpr float speed_response_per_s = 5.0f;
constexpr float running_cooling_per_s = 0.5f;
constexpr float stopped_cooling_per_s = 0.05f;
constexpr float coolant_pressure_pa = 160'000.0f;
constexpr float exhaust_pressure_pa = 120'000.0f;
// Lies 1 Pa above the pressure at which engines deliver exhaust, so a line at just that pressure
// is not taken as backed up.
constexpr float max_back_pressure_pa = 120'001.0f;
constexpr float acceptance_tolerance_m3 = 1e-7f;
constexpr float seconds_per_minute = 60.0f;

/// The share of a need that the network can meet.
float supply_share(const PipeNetworkRuntime& pipes, float need_m3) {
  // A zero need, as in a step of no length, counts as met and avoids dividing by zero.
  return need_m3 > 0.0f ? std::min(1.0f, pipes.stored_amount / need_m3) : 1.0f;
}

bool takes_all(const PipeNetworkRuntime& pipes, const ContentMetadata& content, float amount_m3) {
  return pipes.admits(content) && amount_m3 <= pipes.free_capacity(*content.domain()) + acceptance_tolerance_m3;
}

ContentMetadata heated_to(float temperature_k, ContentMetadata content) {
  content.temperature_k = temperature_k;
  return content;
}

void follow_throttle(Engine& engine, float opening, float dt) {
  // At a step of 0.02 s a tenth of the gap closes, so an engine started at closed throttle goes
  // from 0 to 70 rpm in its first tick. The cap at 1 keeps a step longer than 0.2 s from
  // overshooting the target.
  const float response = std::min(speed_response_per_s * dt, 1.0f);
  engine.rpm += response * ((engine.running ? target_rpm.at(opening) : 0.0f) - engine.rpm);

  const float excess_k = std::max(engine.temperature_k - ambient_temperature_k, 0.0f);
  if (engine.running) {
    // Heating and cooling balance 40 K above ambient at idle (20 / 0.5) and 200 K above it at full
    // throttle (100 / 0.5).
    engine.temperature_k += dt * (heating_k_s.at(opening) - running_cooling_per_s * excess_k);
  } else {
    engine.temperature_k -= dt * stopped_cooling_per_s * excess_k;
  }
}

}  // namespace

void DieselEngines::Providers::add(const parts::Cell& block) {
  // Adding the same block again changes nothing, so a block with several matching ports still
  // counts as one provider.
  has_several_ = has_other_than(block);
  first_ = first_.value_or(block);
}

DieselEngines::DieselEngines(const std::vector<PipeNetworkRuntime>& networks) {
  for (const PipeNetworkRuntime& pipes : networks) {
    // One entry per network, in the same order, so a network slot indexes this list directly.
    Services& services = services_.emplace_back();
    for (const parts::TransportPort& port : pipes.network.ports) {
      const bool gives = port.direction != parts::TransportDirection::Input;
      const bool takes = port.direction != parts::TransportDirection::Output;
      if (gives && port.name == "air") services.air.add(port.block);
      if (takes && port.name == "exhaust") services.venting.add(port.block);
      if (gives && port.name == "coolant out") services.coolant_supply.add(port.block);
      if (takes && port.name == "coolant in") services.coolant_return.add(port.block);
      if (takes) services.shaft_load.add(port.block);
    }
  }
}

void DieselEngines::add(const DeviceSite& site) {
  const std::optional<ComponentIndex> component = site.component<Engine>();
  if (!component) return;
  Installation engine{.component = *component,
                      .throttle = site.port(0),
                      .starter = site.port(1),
                      .revolutions = site.port(2),
                      .fuel = site.network("fuel"),
                      .air = site.network("air"),
                      .exhaust = site.network("exhaust"),
                      .shaft = site.network("mechanical output"),
                      .coolant_in = site.network("coolant in"),
                      .coolant_out = site.network("coolant out")};
  engine.plumbing_fault = check_plumbing(engine, site.block.coord);
  engines_.push_back(engine);
}

void DieselEngines::tick(const Step& step) const {
  for (const Installation& engine : engines_) engine.tick(step);
}

std::optional<EngineFault> DieselEngines::check_plumbing(const Installation& engine, const parts::Cell& anchor) const {
  // The engine's own ports do not count: its coolant outlet looped back to its inlet, with nothing
  // else on the loop, still gives NoCooling.
  const auto reaches = [&](NetworkSlot network, Providers Services::*service) {
    return network && (services_[*network].*service).has_other_than(anchor);
  };
  if (!engine.fuel) return EngineFault::NoFuel;
  if (!reaches(engine.air, &Services::air)) return EngineFault::NoAir;
  if (!reaches(engine.exhaust, &Services::venting)) return EngineFault::ExhaustBlocked;
  if (!reaches(engine.coolant_in, &Services::coolant_supply) ||
      !reaches(engine.coolant_out, &Services::coolant_return)) {
    return EngineFault::NoCooling;
  }
  if (!reaches(engine.shaft, &Services::shaft_load)) return EngineFault::NoOutputPipe;
  return std::nullopt;
}

/// All or nothing: no network changes unless every need is met.
std::optional<EngineFault> DieselEngines::Installation::burn(const Step& step, float opening,
                                                             float temperature_k) const {
  PipeNetworkRuntime& fuel_line = step.pipes(*fuel);
  PipeNetworkRuntime& air_line = step.pipes(*air);
  PipeNetworkRuntime& cold_line = step.pipes(*coolant_in);
  PipeNetworkRuntime& hot_line = step.pipes(*coolant_out);
  PipeNetworkRuntime& exhaust_line = step.pipes(*exhaust);

  const float fuel_need_m3 = step.dt * fuel_rate_m3_s.at(opening);
  const float air_need_m3 = fuel_need_m3 * air_per_fuel;
  const float coolant_need_m3 = step.dt * coolant_rate_m3_s;
  const float fuel_share = supply_share(fuel_line, fuel_need_m3);
  const float air_share = supply_share(air_line, air_need_m3);
  const float coolant_share = supply_share(cold_line, coolant_need_m3);
  if (fuel_share < starvation_share) return EngineFault::NoFuel;
  if (air_share < starvation_share) return EngineFault::NoAir;
  // In a step of no length the need is zero and even an empty line meets it, so the state is
  // checked before its content is read below.
  if (coolant_share < starvation_share || !cold_line.state) return EngineFault::NoCooling;

  // The scarcest supply sets the pace for all three, which keeps the ratio of air to fuel: with
  // 99.5 % of the coolant, fuel and air are cut to 99.5 % too.
  const float share = std::min({fuel_share, air_share, coolant_share});
  const float coolant_m3 = coolant_need_m3 * share;
  const float fumes_m3 = fuel_need_m3 * share + air_need_m3 * share;
  const ContentMetadata hot_coolant = heated_to(temperature_k, cold_line.state->content);
  const ContentMetadata fumes = heated_to(temperature_k, pure_content(matter::Substance::Exhaust));
  if (!takes_all(hot_line, hot_coolant, coolant_m3)) return EngineFault::NoCooling;
  const bool is_backed_up = exhaust_line.state && exhaust_line.state->effort_flow.effort > max_back_pressure_pa;
  if (is_backed_up || !takes_all(exhaust_line, fumes, fumes_m3)) return EngineFault::ExhaustBlocked;

  fuel_line.drain(fuel_need_m3 * share);
  air_line.drain(air_need_m3 * share);
  cold_line.drain(coolant_m3);
  hot_line.offer(hot_coolant, {coolant_pressure_pa, step.flow_m3_s(coolant_m3)}, coolant_m3);
  exhaust_line.offer(fumes, {exhaust_pressure_pa, step.flow_m3_s(fumes_m3)}, fumes_m3);
  return std::nullopt;
}

void DieselEngines::Installation::tick(const Step& step) const {
  Engine& engine = step.state.component<Engine>(component);
  const float opening = as_share(step.logic().number(throttle));
  const bool attempts = !plumbing_fault && (engine.running || step.logic().flag(starter));
  // A stopped engine with its starter off makes no attempt, so a fault left by a failed burn
  // clears on the next tick, while a plumbing fault stays.
  engine.fault = attempts ? burn(step, opening, engine.temperature_k) : plumbing_fault;
  engine.running = attempts && !engine.fault;

  follow_throttle(engine, opening, step.dt);
  if (engine.running) {
    // Comes after the speed update, so the shaft gets this tick's speed; 3000 rpm is 314 rad/s. At
    // closed throttle the torque is 0.
    step.pipes(*shaft).drive({torque_nm.at(opening), engine.rpm * tau<float> / seconds_per_minute}, step.dt);
  }
  step.logic().publish(revolutions, Number{engine.rpm / seconds_per_minute});
}

}  // namespace engine::systems
