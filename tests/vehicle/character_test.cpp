/*
 * Checks the walking character without a real world: Ledge answers the two collision queries that
 * try_step_character builds on, so each case sets just a height and a slope. The rest checks that
 * invalid numbers are refused and that seat changes leave a consistent body.
 */
#include "vehicle/character.hpp"

#include <gtest/gtest.h>

namespace engine::vehicle {
namespace {

/// Level ground with a ledge from x = 0 on.
struct Ledge final : CharacterCollisionWorld {
  Ledge(float top_m, float top_normal_y) : height_m(top_m), normal_y(top_normal_y) {}

  std::optional<CharacterSupport> support_below(const glm::vec3&, float) const override {
    return CharacterSupport{.height = height_m, .normal = {0.0f, normal_y, 0.0f}};
  }

  CharacterResolution resolve_character_position(const glm::vec3& from, const glm::vec3& to, float,
                                                 float half_height) const override {
    // Feet more than 0.1 mm below the top are blocked and sent back to where they came from.
    return {.position = to.y - half_height < height_m - 1e-4f ? from : to};
  }

  float height_m;
  float normal_y;
};

TEST(Character, StepsOntoLowWalkableLedgesOnly) {
  constexpr CharacterConfig config;
  const auto step_onto = [&](const Ledge& ledge) {
    return ledge.try_step_character({-0.1f, 0.9f, 0.0f}, {0.1f, 0.9f, 0.0f}, config.radius, config.half_height,
                                    config.step_height, config.max_slope_cos);
  };
  // The feet start at 0, so a ledge of 0.3 m lifts the centre from 0.9 to 1.2 m. The others are
  // too high, below the feet and too steep.
  EXPECT_LT(glm::distance(step_onto({0.3f, 1.0f}).value().position, {0.1f, 1.2f, 0.0f}), 1e-6f);
  EXPECT_FALSE(step_onto({0.45f, 1.0f}));
  EXPECT_FALSE(step_onto({-0.2f, 1.0f}));
  EXPECT_FALSE(step_onto({0.3f, 0.6f}));
}

TEST(Character, RefusesNumbersThatMakeNoSense) {
  EXPECT_TRUE(CharacterConfig{}.is_valid());
  for (const CharacterConfig& config :
       {CharacterConfig{.radius = 1.0f}, {.walk_speed = 10.0f}, {.gravity = std::nanf("")}})
    EXPECT_FALSE(config.is_valid());
  EXPECT_EQ(finite_axis(infinity<float>), 0.0f);

  CharacterBody body{.grounded = true, .support_entity = 3};
  // The invalid number leaves the body as it was, still grounded. The valid exit then clears the
  // support along with the grounded flag.
  body.occupy_vehicle_seat({1, 2, 3}, {0.0f, std::nanf(""), 0.0f});
  EXPECT_TRUE(body.grounded);
  body.exit_vehicle_at({1, 2, 3}, {});
  EXPECT_EQ(body, (CharacterBody{.position = {1, 2, 3}}));
}

}  // namespace
}  // namespace engine::vehicle
