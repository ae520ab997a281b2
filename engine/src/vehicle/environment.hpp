#pragma once

#include <vector>

#include "vehicle/fluids.hpp"
#include "vehicle/ground.hpp"
#include "vehicle/simulation.hpp"

namespace engine::vehicle {

/// What the world does to a vehicle in this tick: the forces of its tyres, its hull, its control surfaces and its
/// propulsors, in that order. It first lets water in through the breaches, and it sets the buoyancy summary.
std::vector<AppliedForce> environment_forces(VehicleAssemblySimulation& simulation, const Ground& ground,
                                             Fluids& fluids);

}  // namespace engine::vehicle
