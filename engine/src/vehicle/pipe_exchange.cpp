/*
 * Moves matter between each reservoir and the pipe networks at its fluid ports, one tick at a
 * time. A reservoir gets a volume budget for the tick and spends it network by network, those
 * under pressure first. A pressurised network pushes into the reservoir, and another is fed from
 * the reservoir's oldest loose lots. Networks are shared through `systems`, so what one reservoir
 * moves changes what the next one finds there.
 */
#include "vehicle/simulation.hpp"

namespace engine::vehicle {
namespace {

using systems::PipeNetworkRuntime;

constexpr float max_flow_m3_s = 0.01f;  ///< of one reservoir, in and out together
constexpr float reservoir_pressure_pa = 220'000.0f;

// A network without state, or one at exactly 220,000 Pa, counts as not pressurised and is fed.
// `refill` dereferences the state unchecked and relies on this test having passed.
bool is_pressurised(const PipeNetworkRuntime& network) {
  return network.state && network.state->domain == matter::TransportDomain::Matter &&
         network.state->effort_flow.effort > reservoir_pressure_pa;
}

/// Each once, and those under pressure first.
std::vector<PipeNetworkRuntime*> networks_on(const ReservoirDefinition& reservoir,
                                             systems::VehicleSystemsRuntime& systems) {
  std::vector<PipeNetworkRuntime*> networks;
  for (const ReservoirInterface& way_in : reservoir.interfaces) {
    if (way_in.kind != ReservoirInterfaceKind::FluidPort) continue;
    if (const auto index = systems.network_index(way_in.block_coord, "matter"))
      networks.push_back(&systems.pipe_networks[*index]);
  }
  // False sorts before true, which puts pressurised networks first. The pointer as second key
  // brings duplicates together, as `std::unique` needs when two ports touch one network.
  std::ranges::sort(networks, {},
                    [](const PipeNetworkRuntime* network) { return std::pair(!is_pressurised(*network), network); });
  networks.erase(std::unique(networks.begin(), networks.end()), networks.end());
  return networks;
}

/// Both directions return the volume that they moved.
float refill(ReservoirRuntime& reservoir, PipeNetworkRuntime& network, float budget_m3) {
  // The reservoir takes its share first and the network then loses just that much, so a refusal
  // leaves the network untouched.
  const float accepted_m3 = reservoir.fill(network.state->content, min_number(budget_m3, network.stored_amount));
  return accepted_m3 > 0.0f ? network.drain(accepted_m3) : 0.0f;
}

float feed_oldest_lot(ReservoirRuntime& reservoir, PipeNetworkRuntime& network, float budget_m3, float dt_s) {
  // Dregs are too small to be offered, and would stand in the way of everything behind them.
  const auto is_loose = [](const CargoLot& lot) { return !lot.contract_id; };
  auto lot = std::ranges::find_if(reservoir.lots, is_loose);
  while (lot != reservoir.lots.end() && lot->volume_m3 <= negligible_volume_m3) {
    const auto next = reservoir.lots.erase(lot);
    lot = std::find_if(next, reservoir.lots.end(), is_loose);
  }
  if (lot == reservoir.lots.end()) return 0.0f;

  const std::optional<MatterClass> offered = lot_class(lot->content);
  const float volume_m3 = std::min({budget_m3, lot->volume_m3, network.matter_capacity_m3 - network.stored_amount});
  if ((offered != MatterClass::Gas && offered != MatterClass::Liquid) || volume_m3 <= negligible_volume_m3) return 0.0f;

  // Dregs ahead of this lot are already erased, so the drain, which also goes oldest first, takes
  // from the lot just offered.
  const float accepted_m3 = network.offer(lot->content, {reservoir_pressure_pa, volume_m3 / dt_s}, volume_m3);
  reservoir.drain_transferable_lots(accepted_m3);
  return accepted_m3;
}

float feed(ReservoirRuntime& reservoir, PipeNetworkRuntime& network, float budget_m3, float dt_s) {
  float fed_m3 = 0.0f;
  for (;;) {
    const float from_lot_m3 = feed_oldest_lot(reservoir, network, budget_m3 - fed_m3, dt_s);
    // This also ends the loop once the budget is used up, the network is full or the oldest loose
    // lot is no fluid.
    if (from_lot_m3 <= negligible_volume_m3) return fed_m3;
    fed_m3 += from_lot_m3;
  }
}

}  // namespace

void VehicleAssemblySimulation::supply_reservoirs_to_pipes(float dt_s) {
  if (!is_finite_positive(dt_s)) return;
  for (ReservoirRuntime& reservoir : reservoirs) {
    // For a `dt_s` of 0.02 this is 0.01 * 0.02 = 0.0002 m3, shared by all networks of the
    // reservoir.
    float budget_m3 = max_flow_m3_s * dt_s;
    for (PipeNetworkRuntime* network : networks_on(reservoir.definition, systems)) {
      if (budget_m3 <= negligible_volume_m3) break;
      budget_m3 -= is_pressurised(*network) ? refill(reservoir, *network, budget_m3)
                                            : feed(reservoir, *network, budget_m3, dt_s);
    }
  }
}

}  // namespace engine::vehicle
