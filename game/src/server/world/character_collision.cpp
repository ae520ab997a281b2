/*
 * Tells a character what holds it up and where an attempted move ends, by merging the static world
 * with the running vehicles. For support, the higher of the static surface and the vehicle deck
 * wins. For a move, the capsule is pushed out of the ground, then out of scenery, then out of
 * vehicles, each stage starting where the one before left it.
 */
#include "server/world/character_collision.hpp"

#include "world_collision/scenery_queries.hpp"
#include "world_collision/terrain.hpp"

namespace game::server {
namespace {

using vehicle::CharacterSupport;

constexpr float support_range_m = 2000.0f;

/// A deck counts up to this far above the top of the head.
constexpr float deck_headroom_m = 0.1f;

/// A smaller correction, squared, has no direction worth the name.
constexpr float least_correction_m2 = 1e-10f;

}  // namespace

std::optional<CharacterSupport> ServerCollisionWorld::static_support_below(const glm::vec3& position) const {
  auto hit = world_collision::raycast_down_in_planet_region(scenery_.frame, roads_, position, support_range_m);
  const auto object = world_collision::raycast_down(scenery_, position, support_range_m);
  // An object replaces the ground only if its face points upward and lies higher, so the underside
  // or side of an object never counts as support.
  if (object && object->normal.y > 0.0f && (!hit || object->point.y > hit->point.y)) hit = object;
  if (!hit) return std::nullopt;
  return CharacterSupport{.height = hit->point.y, .normal = hit->normal};
}

std::optional<CharacterSupport> ServerCollisionWorld::support_below(const glm::vec3& position,
                                                                    float half_height) const {
  const std::optional<CharacterSupport> ground = static_support_below(position);
  // Without ground the deck search still needs a lower limit, so it reaches as far down as the
  // rays do: from a height of 50 m, to -1950 m.
  const float floor_m = ground ? ground->height : position.y - support_range_m;
  const auto deck = vehicles_->deck_at(scenery_.frame, position, floor_m, position.y + half_height + deck_headroom_m);
  // At equal heights the ground wins, and the character is not tied to a vehicle.
  return deck && (!ground || deck->height > ground->height) ? deck : ground;
}

vehicle::CharacterResolution ServerCollisionWorld::resolve_character_position(const glm::vec3& from,
                                                                              const glm::vec3& to, float radius,
                                                                              float half_height) const {
  const glm::vec3 off_ground =
      world_collision::resolve_capsule_in_planet_context(scenery_.frame, roads_, to, radius, half_height);
  const glm::vec3 off_scenery =
      world_collision::resolve_character_position(scenery_, from, off_ground, radius, half_height);

  world_collision::Capsule capsule{off_scenery, radius, half_height};
  std::optional<glm::vec3> normal;
  // A push out of one face can drive the capsule into another, so each pass asks again from the
  // new centre. The loop ends at the first pass without contact, or when the passes run out.
  for (int pass = 0; pass < world_collision::push_out_passes; ++pass) {
    const glm::vec3 push = vehicles_->strongest_push(scenery_.frame, capsule, {from, off_scenery});
    if (push == glm::vec3(0.0f)) break;
    capsule.centre += push;
    // Kept even if the pushes later cancel out, so that touching a vehicle still reports a
    // collision.
    normal = normalize_or_zero(push);
  }

  glm::vec3 largest;
  // The reported normal follows the stage that moved the capsule furthest; on a tie the later
  // stage wins.
  for (const glm::vec3& correction : {off_ground - to, off_scenery - off_ground, capsule.centre - off_scenery}) {
    if (length_squared(correction) >= length_squared(largest)) largest = correction;
  }
  // The limit is on the squared length, so it stands for a correction of 0.00001 m.
  if (length_squared(largest) > least_correction_m2) normal = glm::normalize(largest);
  return {.collided = normal.has_value(), .normal = normal.value_or(glm::vec3()), .position = capsule.centre};
}

}  // namespace game::server
