/*
 * Steps every vehicle that has a simulation through one tick, in parallel within each phase. The
 * constructor gathers these vehicles with the ground of their region; systems then run, forces are
 * stored in each entry, physics uses them and contacts are resolved last. No frame may be added or
 * removed while the object is in use, since its entries point into the session.
 */
#include "server/vehicle_phases.hpp"

#include "server/sensors.hpp"
#include "support/pool.hpp"
#include "vehicle/collision.hpp"
#include "vehicle/environment.hpp"

namespace game::server {

// The time is read once here, so every vehicle meets the fluids of the same moment.
VehiclePhases::VehiclePhases(Session& session, const Geography& geography, const Weather& weather)
    : weather_(weather), environment_time_s_(session.environment_time_s()) {
  for (auto& [id, frame] : session.frames) {
    // for_each_vehicle dereferences the simulation without a check, so a frame that has none must
    // not get in.
    if (!frame.simulation) continue;
    vehicles_.push_back({&frame, {geography.scenery_of(frame.region), &geography.roads_of(frame.region)}});
  }
}

template <class Phase>
void VehiclePhases::for_each_vehicle(const Phase& phase) {
  pool::for_each_index(vehicles_.size(),
                       [&](std::size_t index) { phase(vehicles_[index], *vehicles_[index].frame->simulation); });
}

void VehiclePhases::run_systems() {
  for_each_vehicle([this](const Running& running, vehicle::VehicleAssemblySimulation& simulation) {
    // A vehicle without a driver would roll down the gentlest slope. It holds its wheels instead, and its systems see
    // no one at the controls, so that nothing that the brake would switch on wakes up.
    const bool is_driven = running.frame->driver.has_value();
    simulation.controls = is_driven ? running.frame->controls : systems::SystemControlInput{};
    simulation.parked = !is_driven;
    simulation.tick_systems(sample_sensors(*running.frame, weather_));
  });
}

void VehiclePhases::gather_environment_forces() {
  for_each_vehicle([this](Running& running, vehicle::VehicleAssemblySimulation& simulation) {
    // Made separately for each vehicle, so that parallel calls do not share one mutable object.
    vehicle::PlanetFluids fluids = weather_.fluids_in(running.frame->region.frame, environment_time_s_);
    running.forces = vehicle::environment_forces(simulation, running.ground, fluids);
  });
}

void VehiclePhases::integrate() {
  for_each_vehicle([](const Running& running, vehicle::VehicleAssemblySimulation& simulation) {
    simulation.tick_physics(running.forces);
  });
}

// Works on the state that integrate() has just produced; run before it, this would leave the
// tick's movement unchecked against the ground.
void VehiclePhases::resolve_collisions() {
  for_each_vehicle([](const Running& running, vehicle::VehicleAssemblySimulation& simulation) {
    vehicle::resolve_static_vehicle_contacts(simulation, running.ground);
  });
}

}  // namespace game::server
