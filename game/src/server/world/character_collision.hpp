#pragma once

#include "server/world/geography.hpp"
#include "server/world/vehicle_obstacles.hpp"
#include "vehicle/character.hpp"

namespace game::server {

/// All that one character can stand on or walk into during its step: ground, roads, scenery and running vehicles.
class ServerCollisionWorld final : public vehicle::CharacterCollisionWorld {
 public:
  ServerCollisionWorld(const Geography& geography, const VehicleObstacles& vehicles, const SimulationRegion& region)
      : scenery_(geography.scenery_of(region)), roads_(&geography.roads_of(region)), vehicles_(&vehicles) {}

  std::optional<vehicle::CharacterSupport> support_below(const glm::vec3& position, float half_height) const override;

  vehicle::CharacterResolution resolve_character_position(const glm::vec3& from, const glm::vec3& to, float radius,
                                                          float half_height) const override;

 private:
  std::optional<vehicle::CharacterSupport> static_support_below(const glm::vec3& position) const;

  world_collision::WorldObjectContext scenery_;
  const roads::RoadNetwork* roads_;
  const VehicleObstacles* vehicles_;
};

}  // namespace game::server
