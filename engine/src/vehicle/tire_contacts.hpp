#pragma once

#include <vector>

#include "vehicle/ground.hpp"
#include "vehicle/simulation.hpp"

namespace engine::vehicle {

/// The drive, the brake and the grip of each wheel that has ground under it. Its weight rests on its collision shape.
std::vector<AppliedForce> tire_contact_forces_in_world(const VehicleAssemblySimulation& simulation,
                                                       const Ground& ground);

}  // namespace engine::vehicle
