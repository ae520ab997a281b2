#pragma once

#include <cstdint>
#include <optional>

#include "support/vectors.hpp"
#include "vehicle/constants.hpp"

namespace engine::vehicle {

/// How a character moves, in metres and seconds. It is an upright capsule.
struct CharacterConfig {
  float radius = 0.35f;
  float half_height = 0.9f;  ///< from the centre down to the feet
  float walk_speed = 5.5f;
  float sprint_speed = 9.0f;
  float ground_acceleration = 45.0f;
  float air_acceleration = 8.0f;
  float jump_speed = 8.0f;
  float gravity = gravity_m_s2;
  float swim_speed = 3.8f;
  float swim_acceleration = 12.0f;
  float water_drag = 3.5f;  ///< per second, when fully under water
  float buoyancy = 1.08f;   ///< as a share of gravity, when fully under water
  float step_height = 0.4f;
  float max_slope_cos = 0.6427876f;  ///< ground steeper than 50 degrees gives no footing
  float max_fall_speed = 45.0f;

  bool is_valid() const;
};

/// A character in the frame of its region.
struct CharacterBody {
  glm::vec3 position;  ///< of the capsule's centre
  glm::vec3 velocity;
  bool grounded = false;
  std::optional<std::uint64_t> support_entity;  ///< the vehicle that it stands on
  float submerged = 0.0f;                       ///< the share of its height that is under water

  /// Both leave the body as it is unless the two vectors are finite.
  void occupy_vehicle_seat(const glm::vec3& seat_position, const glm::vec3& seat_velocity);
  void exit_vehicle_at(const glm::vec3& exit_position, const glm::vec3& exit_velocity);

  bool operator==(const CharacterBody&) const = default;
};

/// The surface under a character.
struct CharacterSupport {
  std::optional<std::uint64_t> entity;  ///< none for the static world
  float height = 0.0f;
  glm::vec3 normal;
  glm::vec3 velocity;
};

/// Where a move ends.
struct CharacterResolution {
  bool collided = false;
  glm::vec3 normal;  ///< the way it was pushed, if it collided
  glm::vec3 position;
};

/// A character on top of the ledge that it stepped onto.
struct CharacterStep {
  glm::vec3 normal;
  glm::vec3 position;
};

/// What a moving character asks of the world.
class CharacterCollisionWorld {
 public:
  virtual ~CharacterCollisionWorld() = default;

  /// The highest surface straight below the capsule's centre.
  virtual std::optional<CharacterSupport> support_below(const glm::vec3& position, float half_height) const = 0;

  /// The place nearest to `to` where the capsule is clear of everything.
  virtual CharacterResolution resolve_character_position(const glm::vec3& from, const glm::vec3& to, float radius,
                                                         float half_height) const = 0;

  /// Tries a blocked move again a step higher, and sets the character down on walkable ground there.
  std::optional<CharacterStep> try_step_character(const glm::vec3& from, const glm::vec3& to, float radius,
                                                  float half_height, float step_height, float max_slope_cos) const;
};

/// A movement input within -1 to 1; 0 if it is not finite.
float finite_axis(float input);

float move_scalar_towards(float current, float target, float max_step);

}  // namespace engine::vehicle
