#pragma once

#include "server/persistence/model.hpp"
#include "vehicle/simulation.hpp"

namespace game::server::persistence {

/// `frame` is the one that the simulation runs in.
SavedSimulation capture_simulation(const vehicle::VehicleAssemblySimulation& simulation,
                                   const planet::PlanetLocalFrame& frame);

/// Of the rigid bodies and the joints between them. Mods may come, go and change between a save and its load, and a
/// design may then derive to another vehicle.
crypto::Sha256Digest topology_digest(const vehicle::VehicleAssemblyGraph& graph);

/// A fresh simulation of the grid, if the saved state has the very same structure. Amounts are not compared.
Result<vehicle::VehicleAssemblySimulation> validate_restore_topology(const SavedSimulation& saved,
                                                                     const parts::VehicleGrid& grid);

}  // namespace game::server::persistence
