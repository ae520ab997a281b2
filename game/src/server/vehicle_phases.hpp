#pragma once

#include <vector>

#include "server/session.hpp"
#include "server/world/geography.hpp"
#include "server/world/weather.hpp"
#include "vehicle/ground.hpp"

namespace game::server {

/// One tick of every running vehicle, in four phases to be called in this order. Vehicles do not touch each other, so
/// each phase is a parallel loop whose result does not depend on how it is divided.
class VehiclePhases {
 public:
  VehiclePhases(Session& session, const Geography& geography, const Weather& weather);

  void run_systems();
  void gather_environment_forces();
  void integrate();
  void resolve_collisions();

 private:
  struct Running {
    BuildFrame* frame;
    vehicle::RegionGround ground;
    std::vector<vehicle::AppliedForce> forces;
  };

  template <class Phase>
  void for_each_vehicle(const Phase& phase);

  std::vector<Running> vehicles_;
  const Weather& weather_;
  double environment_time_s_;
};

}  // namespace game::server
