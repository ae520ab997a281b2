#pragma once

#include "vehicle/ground.hpp"
#include "vehicle/simulation.hpp"

namespace engine::vehicle {

/// Pushes each body out of the static world after a physics step, without friction or bounce, and damages the hull
/// where it hit hard. Vehicles pass through each other.
void resolve_static_vehicle_contacts(VehicleAssemblySimulation& simulation, const Ground& ground);

}  // namespace engine::vehicle
