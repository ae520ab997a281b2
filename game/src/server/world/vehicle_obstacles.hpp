#pragma once

#include <optional>
#include <vector>

#include "server/build_frame.hpp"
#include "vehicle/character.hpp"
#include "world_collision/capsule.hpp"

namespace game::server {

/// The running vehicles as characters meet them. Each query is made and answered in the character's own frame. It holds
/// only for as long as no vehicle moves.
class VehicleObstacles {
 public:
  explicit VehicleObstacles(const BuildFrames& frames);

  /// The highest upward face over or under a point that is no higher than `ceiling_m`, and no lower than `floor_m`.
  std::optional<vehicle::CharacterSupport> deck_at(const planet::PlanetLocalFrame& frame, const glm::vec3& point,
                                                   float floor_m, float ceiling_m) const;

  /// The longest of the pushes that would each take the capsule clear of one face; zero if it touches none.
  glm::vec3 strongest_push(const planet::PlanetLocalFrame& frame, const world_collision::Capsule& capsule,
                           const world_collision::CapsuleMove& move) const;

 private:
  struct Obstacle {
    const BuildFrame* owner;
    planet::PlanetFixedPosition centre;
    float radius_m;
  };

  /// Calls `visit(owner, body, face)` for the faces of every part whose bounds meet the box.
  template <class Visit>
  void for_each_face(const planet::PlanetLocalFrame& frame, const Aabb& box, Visit visit) const;

  std::vector<Obstacle> obstacles_;
};

}  // namespace game::server
