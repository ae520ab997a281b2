#pragma once

#include <vector>

#include "vehicle/fluids.hpp"
#include "vehicle/simulation.hpp"

namespace engine::vehicle {

/// The fluids at one vehicle. A wave is dear, so none is worked out for what lies above them all.
struct FluidsAround {
  std::optional<WaveSample> wave_reaching(const glm::vec3& point, float height_m) {
    return height_m > highest_water_m ? std::nullopt : fluids.wave_at(point);
  }

  Fluids& fluids;
  float highest_water_m;
};

/// Lets in one tick's water through the breaches that are below the surface.
void flood_through_breaches(VehicleAssemblySimulation& simulation, FluidsAround& around);

/// Appends the lift and the drag of every cell that is in the water, and returns their sums.
BuoyancySummary add_hull_forces(const VehicleAssemblySimulation& simulation, FluidsAround& around,
                                std::vector<AppliedForce>& forces);

}  // namespace engine::vehicle
