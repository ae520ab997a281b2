#include "server/character_step.hpp"

#include <algorithm>

#include "server/fixed_step.hpp"
#include "server/seats.hpp"
#include "server/world/character_collision.hpp"
#include "support/pool.hpp"

namespace game::server {
namespace {

using vehicle::CharacterBody;
using vehicle::CharacterResolution;
using vehicle::CharacterSupport;

constexpr vehicle::CharacterConfig config;

/// Feet this close to a support stand on it.
constexpr float ground_tolerance_m = 0.08f;

/// Deeper in the water than this, a character swims even with its feet on the bottom.
constexpr float swimming_depth = 0.6f;

/// A move counts as blocked when it ends this far, squared, from where it was meant to.
constexpr float blocked_distance_m2 = 1e-8f;

constexpr float deepest_burial_m = 1000.0f;

float feet_height(const CharacterBody& body) { return body.position.y - config.half_height; }

/// The way that the player wants to go, no longer than 1.
glm::vec3 wanted_direction(const PlayerState& player) {
  const glm::vec3 ahead(std::sin(player.yaw_rad), 0.0f, std::cos(player.yaw_rad));
  const glm::vec3 to_the_right(ahead.z, 0.0f, -ahead.x);
  const glm::vec3 direction = ahead * player.input.forward + to_the_right * player.input.right;
  return direction / std::max(glm::length(direction), 1.0f);
}

/// On a slope the capsule rests on its side, which holds the feet this far above the point straight below.
float rest_height_m(const CharacterSupport& ground) {
  return config.radius * (1.0f / glm::normalize(ground.normal).y - 1.0f);
}

/// The support, if it is walkable and lies at most `reach_m` below the feet.
std::optional<CharacterSupport> footing(const CharacterBody& body, const std::optional<CharacterSupport>& support,
                                        float reach_m) {
  if (!support || !is_finite(support->velocity) || !(normalize_or_zero(support->normal).y >= config.max_slope_cos)) {
    return std::nullopt;
  }
  const float gap_m = feet_height(body) - support->height;
  return gap_m >= -ground_tolerance_m && gap_m <= reach_m + rest_height_m(*support) ? support : std::nullopt;
}

/// Whoever has nothing below them but ground above has been pushed or put under it, and would fall for ever.
void dig_out(CharacterBody& body, const ServerCollisionWorld& world) {
  const glm::vec3 overhead = body.position + glm::vec3(0.0f, deepest_burial_m, 0.0f);
  const std::optional<CharacterSupport> surface = world.support_below(overhead, config.half_height);
  if (!surface || surface->entity || surface->height < body.position.y) return;
  body.position.y = surface->height + config.half_height;
  body.velocity = {};
}

float submerged_share(const CharacterBody& body, float surface_m) {
  return std::clamp((surface_m - feet_height(body)) / (2.0f * config.half_height), 0.0f, 1.0f);
}

void steer(glm::vec3& velocity, const glm::vec3& target, float acceleration) {
  velocity.x = vehicle::move_scalar_towards(velocity.x, target.x, acceleration * tick_s);
  velocity.z = vehicle::move_scalar_towards(velocity.z, target.z, acceleration * tick_s);
}

glm::vec3 velocity_on_foot(const PlayerState& player) {
  return wanted_direction(player) * (player.input.sprint ? config.sprint_speed : config.walk_speed);
}

void swim(PlayerState& player) {
  CharacterBody& body = player.body;
  steer(body.velocity, wanted_direction(player) * config.swim_speed, config.swim_acceleration);
  if (player.input.jump) {
    body.velocity.y =
        vehicle::move_scalar_towards(body.velocity.y, config.swim_speed, config.swim_acceleration * tick_s);
  }
  body.velocity.y -= config.gravity * (1.0f - config.buoyancy * body.submerged) * tick_s;
  body.velocity *= std::exp(-config.water_drag * body.submerged * tick_s);
}

void walk(PlayerState& player, const CharacterSupport& ground) {
  glm::vec3& velocity = player.body.velocity;
  steer(velocity, ground.velocity + velocity_on_foot(player), config.ground_acceleration);
  velocity.y = ground.velocity.y + (player.input.jump ? config.jump_speed : 0.0f);
}

void fall(PlayerState& player) {
  glm::vec3& velocity = player.body.velocity;
  steer(velocity, velocity_on_foot(player), config.air_acceleration);
  velocity.y = std::max(velocity.y - config.gravity * tick_s, -config.max_fall_speed);
}

/// Goes as far as the world allows, up a ledge if need be, and loses the speed that was aimed into an obstacle.
void move(CharacterBody& body, const ServerCollisionWorld& world, bool may_step) {
  const glm::vec3 from = body.position;
  const glm::vec3 wanted = from + body.velocity * tick_s;
  CharacterResolution reached = world.resolve_character_position(from, wanted, config.radius, config.half_height);

  const bool is_blocked = length_squared(xz(reached.position - wanted)) > blocked_distance_m2;
  if (may_step && is_blocked && xz(wanted) != xz(from)) {
    const auto step = world.try_step_character(from, wanted, config.radius, config.half_height, config.step_height,
                                               config.max_slope_cos);
    if (step) reached = {.collided = true, .normal = step->normal, .position = step->position};
  }

  if (is_finite(reached.position)) body.position = reached.position;
  if (reached.collided && is_finite(reached.normal)) {
    body.velocity -= reached.normal * std::min(glm::dot(body.velocity, reached.normal), 0.0f);
  }
}

void step_character(PlayerState& player, const ServerCollisionWorld& world) {
  CharacterBody& body = player.body;
  const std::optional<CharacterSupport> support = world.support_below(body.position, config.half_height);
  if (!support) dig_out(body, world);
  const bool is_swimming = body.submerged > swimming_depth;

  // Whoever stood on the ground a tick ago follows it down a slope or a kerb instead of hopping.
  const float reach_m = body.grounded ? config.step_height : ground_tolerance_m;
  std::optional<CharacterSupport> ground = is_swimming ? std::nullopt : footing(body, support, reach_m);
  const bool is_taking_off =
      ground && !body.grounded && body.velocity.y - ground->velocity.y > config.jump_speed / 2.0f;
  if (is_taking_off) ground.reset();

  if (is_swimming) {
    swim(player);
  } else if (ground) {
    body.position.y = ground->height + config.half_height + rest_height_m(*ground);
    walk(player, *ground);
  } else {
    fall(player);
  }
  body.grounded = ground && !player.input.jump;
  body.support_entity = body.grounded ? ground->entity : std::nullopt;
  move(body, world, body.grounded);
}

}  // namespace

void step_characters(Session& session, const Geography& geography, const Weather& weather) {
  std::vector<PlayerState*> on_foot;
  for (auto& [peer, player] : session.players) {
    if (player.driving) {
      ride_along(session, player);
    } else if (player.in_game) {
      on_foot.push_back(&player);
    }
  }
  if (on_foot.empty()) return;

  const VehicleObstacles vehicles(session.frames);
  pool::for_each_index(on_foot.size(), [&](std::size_t index) {
    PlayerState& player = *on_foot[index];
    const auto waves =
        weather.wave_sample_at_world(player.region.frame, player.body.position, session.environment_time_s());
    player.body.submerged = waves ? submerged_share(player.body, waves->surface_height_m) : 0.0f;
    step_character(player, ServerCollisionWorld(geography, vehicles, player.region));
  });
}

}  // namespace game::server
