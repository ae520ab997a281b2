/*
 * Turns the energy of impacts into breaches of the hull, and reckons how much air and water the
 * compartments hold. Damage adds up cell by cell until the block's strength is reached, and then
 * each compartment behind that cell gets a breach. The volumes combine the flood states with the
 * compartment definitions by compartment id, which serves as the index into both lists.
 */
#include "vehicle/damage.hpp"

#include "vehicle/simulation.hpp"

namespace engine::vehicle {
namespace {

constexpr float strength_j_kg = 180.0f;
constexpr float min_strength_j = 2500.0f;
constexpr float breach_area_m2 = 0.02f;

}  // namespace

std::size_t VehicleAssemblySimulation::apply_impact_damage(const Cell& cell, float energy_j) {
  const ResolvedBlock* block = graph.layout.covering(cell);
  // A breached cell takes no further damage, so it adds its breaches only once.
  if (!block || !block->part->seals_hull || damage.breached_cells.contains(cell)) return 0;

  float& taken_j = damage.damaged_cells[cell];
  taken_j = finite_or_zero(taken_j + std::max(finite_or_zero(energy_j), 0.0f));
  // The floor protects light parts: one of 10 kg would give way at 1800 J but holds until 2500 J,
  // while one of 20 kg holds until 3600 J. Smaller impacts add up to the same limit.
  if (taken_j < std::max(strength_j_kg * block->part->mass_kg, min_strength_j)) return 0;

  damage.breached_cells.insert(cell);
  const std::size_t earlier = damage.breaches.size();
  for (const CompartmentDefinition& compartment : graph.buoyancy.compartments) {
    // The search relies on hull cells sorted by this same order. A cell in the wall between two
    // compartments breaches both.
    if (std::ranges::binary_search(compartment.hull_cells, cell, parts::CellOrder())) {
      damage.breaches.push_back({block->coord, compartment.id, parts::cell_center_m(cell), breach_area_m2});
    }
  }
  return damage.breaches.size() - earlier;
}

BuoyancySample VehicleAssemblySimulation::effective_buoyancy_sample(const BuoyancySample& sample) const {
  if (!sample.compartment_id) return sample;
  const float flooded_share = flooding.at(*sample.compartment_id).flooded_volume_m3 /
                              graph.buoyancy.compartments.at(*sample.compartment_id).volume_m3;
  BuoyancySample effective = sample;
  // A compartment that is a quarter flooded keeps 0.75 of the sample's lift, and a full one keeps
  // none.
  effective.volume_m3 *= unit_clamp(1.0f - flooded_share);
  return effective;
}

float VehicleAssemblySimulation::flooded_water_volume_m3() const {
  // Negative zero leaves every float it is added to unchanged, even another negative zero. It
  // compares equal to 0.
  float volume_m3 = -0.0f;
  for (const CompartmentFloodState& flood : flooding) volume_m3 += flood.flooded_volume_m3;
  return volume_m3;
}

float VehicleAssemblySimulation::remaining_enclosed_air_volume_m3() const {
  float volume_m3 = 0.0f;
  for (const CompartmentDefinition& compartment : graph.buoyancy.compartments) {
    volume_m3 += std::max(compartment.volume_m3 - flooding.at(compartment.id).flooded_volume_m3, 0.0f);
  }
  return volume_m3;
}

}  // namespace engine::vehicle
