#pragma once

#include <map>
#include <optional>
#include <string>

#include "server/base_site.hpp"
#include "server/design.hpp"
#include "server/player.hpp"
#include "vehicle/simulation.hpp"

namespace game::server {

struct BuildFrame;
using BuildFrames = std::map<VehicleId, BuildFrame>;

/// One project of a connected player: a design at a base and, once it is spawned, the running vehicle.
struct BuildFrame {
  VehicleId vehicle_id = 0;
  network::PeerId owner_peer_id = 0;
  std::string owner_account_subject;
  std::string project_name;
  std::string base_id;
  worldgen::WorkspaceBounds workspace;
  Design design;

  SimulationRegion region;
  glm::vec3 origin_m;  ///< where cell (0, 0, 0) lies at the base, in the region's frame

  std::optional<vehicle::VehicleAssemblySimulation> simulation;
  std::optional<network::PeerId> driver;  ///< only while there is a simulation
  systems::SystemControlInput controls;

  /// The vehicle's centre of mass, or else the origin.
  glm::vec3 reference_point_m() const;
  planet::PlanetFixedPosition position() const { return region.frame.local_f32_to_fixed(reference_point_m()); }

  /// Stops any simulation and stands the frame at the base, where none of the others is if there is such a place.
  void return_to(const BaseSite& base, const BuildFrames& others);

  /// Changes the numbers, not where anything is.
  void move_into(const SimulationRegion& next);
};

}  // namespace game::server
