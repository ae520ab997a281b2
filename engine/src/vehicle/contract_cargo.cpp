/*
 * Measures, loads and unloads the goods of one contract, which lie as lots marked with its id
 * across a vehicle's reservoirs. Loading takes the total that should be aboard, not an amount to
 * add: it weighs what is there, checks that the difference fits, and only then fills reservoir
 * after reservoir. Loading that places goods, and unloading, end with a refresh of the reservoirs'
 * mass properties, so that the vehicle's mass follows its lots.
 */
#include "vehicle/simulation.hpp"

namespace engine::vehicle {
namespace {

using matter::CargoHandling;
using matter::Substance;

constexpr float negligible_mass_kg = 0.01f;

/// A consignment never changes its substance.
bool holds_only(const ReservoirRuntime& reservoir, std::string_view contract_id, Substance substance) {
  // Lots of other contracts pass unchecked, and a contract with no lots yet passes for any
  // substance.
  return std::ranges::all_of(reservoir.lots, [&](const CargoLot& lot) {
    const auto& shares = lot.content.composition;
    return lot.contract_id != contract_id ||
           (shares.size() == 1 && shares[0].substance == substance && std::abs(shares[0].fraction - 1.0f) <= 1e-6f);
  });
}

}  // namespace

bool VehicleAssemblySimulation::has_contract_cargo(std::string_view contract_id) const {
  return std::ranges::any_of(reservoirs, [&](const ReservoirRuntime& reservoir) {
    return reservoir.contract_volume_m3(contract_id) > negligible_volume_m3;
  });
}

float VehicleAssemblySimulation::contract_cargo_mass_kg(std::string_view contract_id) const {
  float mass_kg = 0.0f;
  for (const ReservoirRuntime& reservoir : reservoirs) mass_kg += reservoir.contract_mass_kg(contract_id);
  return mass_kg;
}

bool VehicleAssemblySimulation::load_contract_cargo(std::string_view contract_id, Substance substance, float mass_kg) {
  return load_contract_cargo_handled(contract_id, substance, mass_kg, CargoHandling::LooseBulk);
}

bool VehicleAssemblySimulation::load_contract_cargo_handled(std::string_view contract_id, Substance substance,
                                                            float mass_kg, CargoHandling handling) {
  const auto is_consistent = [&](const ReservoirRuntime& reservoir) {
    return holds_only(reservoir, contract_id, substance);
  };
  // The negated comparison turns away NaN as well as zero and negative masses.
  if (substance == Substance::MechanicalPower || !(mass_kg > 0.0f) || !std::ranges::all_of(reservoirs, is_consistent))
    return false;
  const float loaded_kg = contract_cargo_mass_kg(contract_id);
  // A repeated call therefore changes nothing. A target below what is aboard also succeeds, and
  // takes nothing out.
  if (mass_kg <= loaded_kg + negligible_mass_kg) return true;

  const bool is_unit_load = handling == CargoHandling::UnitLoad;
  const float missing_m3 = (mass_kg - loaded_kg) / matter::density_kg_m3(substance);
  float homeless_m3 = missing_m3;
  // This pass only counts room, so a refusal leaves the lots untouched. If 0.3 m3 is missing and
  // two reservoirs have 0.2 and 0.15 m3 free, -0.05 remains and the load fits.
  for (const ReservoirRuntime& reservoir : reservoirs) {
    if (is_unit_load ? reservoir.accepts_unit_load(substance) : reservoir.accepts(substance))
      homeless_m3 -= reservoir.free_volume_m3();
  }
  if (homeless_m3 > negligible_volume_m3) return false;

  // The way of filling has to match the acceptance test above, or the room counted there would not
  // be the room used here.
  const auto fill = is_unit_load ? &ReservoirRuntime::fill_contract_unit_load : &ReservoirRuntime::fill_contract;
  float left_m3 = missing_m3;
  for (ReservoirRuntime& reservoir : reservoirs) {
    left_m3 -= (reservoir.*fill)(contract_id, substance, left_m3);
    if (left_m3 <= negligible_volume_m3) break;
  }
  refresh_reservoir_mass_properties();
  return true;
}

float VehicleAssemblySimulation::unload_contract_cargo(std::string_view contract_id) {
  // Weighed before the drain, since afterwards there is nothing left to weigh.
  const float mass_kg = contract_cargo_mass_kg(contract_id);
  for (ReservoirRuntime& reservoir : reservoirs) reservoir.drain_contract(contract_id);
  refresh_reservoir_mass_properties();
  return mass_kg;
}

}  // namespace engine::vehicle
