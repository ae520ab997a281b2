/*
 * Builds the save that the persistence tests start from, by running a real truck for one tick,
 * loading cargo and capturing its state.
 */
#pragma once

#include "designs/designs.hpp"
#include "planet/canonical.hpp"
#include "server/persistence/saved_vehicle.hpp"

namespace game::server::persistence {

/// A valid save of the slot "a", with one player in a running truck that carries cargo.
inline SessionSave sample_save() {
  const parts::VehicleGrid grid = designs::load("truck");
  vehicle::VehicleAssemblySimulation truck(vehicle::VehicleAssemblyGraph::derive(grid), grid, {});
  truck.systems.tick_with_sensors(grid, {.throttle = 1.0f, .starter = true}, {}, 0.02f);
  truck.load_contract_cargo("job", matter::Substance::Grain, 100.0f);

  const planet::PlanetFixedPosition place{4e6, 3e6, 3.9e6};
  // The references have to agree for the save to validate: the player's active vehicle is 1, the
  // truck's ID. The player and the truck's local frame also share one place.
  return {
      .world_identity = {planet::canonical_planet_identity().fingerprint, 7},
      .slot_id = "a",
      .display_name = "World",
      .saved_at_utc = "2026-01-01T00:00:00+00:00",
      .owned_base_ids = {"base"},
      .players = {{"me", place, {}, 0.0f, 1}},
      .projects = {{"me", 1, "Truck", "base", grid, capture_simulation(truck, *planet::PlanetLocalFrame::at(place))}}};
}

}  // namespace game::server::persistence
