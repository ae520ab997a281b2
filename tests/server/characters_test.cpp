/*
 * Runs player characters in a test world and checks how they move and what carries or stops them.
 * The fixture enters one player and keeps a reference to its body; tests place it with teleport,
 * steer it with SetCharacterInput and let ticks pass before looking at the body again. Waiting
 * matters, as a teleported character needs time to land. Newcomers builds its own world, because
 * there the bases must change before anyone joins.
 */
#include <gtest/gtest.h>

#include "designs/designs.hpp"
#include "server_fixtures/test_world.hpp"

namespace game::server {
namespace {

using network::SetCharacterInput;

class Characters : public testing::Test {
 protected:
  /// A flat raft of blocks, 4.5 m square.
  static parts::VehicleGrid raft() {
    parts::VehicleGrid grid;
    for (int x = -4; x <= 4; ++x) {
      for (int z = -4; z <= 4; ++z) grid.blocks.push_back(designs::block("structural", {x, 0, z}));
    }
    return grid;
  }

  // The offset is in metres in the tangent frame of the yard, where y points up.
  planet::PlanetFixedPosition from_yard(const glm::vec3& offset_m) {
    return tangent_frame_at(world.yard()).local_f32_to_fixed(offset_m);
  }

  // The order of these members matters: entering the game needs the world, and the body is looked
  // up by the peer.
  TestWorld world;
  PeerId peer = world.enter_game("walker");
  vehicle::CharacterBody& body = world.player(peer).body;
};

TEST_F(Characters, StandWalkSprintAndJump) {
  world.teleport(peer, from_yard({0, 3, 0}));
  world.tick(50);
  const glm::vec3 start = body.position;
  world.tick(50);
  EXPECT_TRUE(body.grounded);
  EXPECT_LT(glm::distance(body.position, start), 0.001f);

  world.send(peer, SetCharacterInput{.jump = true});
  world.send(peer, SetCharacterInput{});
  world.tick(15);
  // The rise of a jump at speed 8 against a gravity of 24: 64 / 48 = 1.33 m, reached after a third
  // of a second.
  EXPECT_NEAR(body.position.y - start.y, 8.0f * 8.0f / (2.0f * 24.0f), 0.15f);
  world.tick(30);
  EXPECT_TRUE(body.grounded);

  EXPECT_NE(world.send(peer, SetCharacterInput{.forward = 7.0f, .right = infinity<float>}), "ok");
  // A forward input of 7 is accepted but walks no faster than 5.5, unlike the infinite one above,
  // which is refused. Yaw 0 looks along +z, so a quarter turn looks along +x and has -z on its
  // right.
  world.send(peer, SetCharacterInput{.forward = 7.0f, .yaw_rad = pi<float> / 2});
  world.tick(10);
  EXPECT_NEAR(body.velocity.x, 5.5f, 0.1f);
  EXPECT_NEAR(body.velocity.z, 0.0f, 0.1f);

  world.send(peer, SetCharacterInput{.right = 1.0f, .yaw_rad = pi<float> / 2, .sprint = true});
  world.tick(12);
  EXPECT_NEAR(body.velocity.z, -9.0f, 0.1f);
  EXPECT_TRUE(body.grounded);
}

TEST_F(Characters, AreStoppedByTheWorkshop) {
  // Worked out once in the player's local frame, so it compares with body.position only as long as
  // that frame stays the same.
  const glm::vec3 workshop =
      world.player(peer).region.frame.fixed_to_local_f32(world.session().bases[0].definition.position);
  for (int tick = 0; tick < 500; ++tick) {
    // Steers anew towards the centre each time, so that sliding along a wall does not lead the
    // character past the building.
    const glm::vec2 way = xz(workshop - body.position);
    world.send(peer, SetCharacterInput{.forward = 1.0f, .yaw_rad = std::atan2(way.x, way.y), .sprint = true});
    ASSERT_GT(glm::length(way), 2.0f);
  }
  EXPECT_LT(glm::length(xz(body.velocity)), 3.0f);
}

TEST_F(Characters, StandOnADeckAndAreStoppedByItsWall) {
  parts::VehicleGrid grid = raft();
  for (int y = 1; y <= 4; ++y) {
    for (int z = -4; z <= 4; ++z) grid.blocks.push_back(designs::block("structural", {2, y, z}));
  }
  const VehicleId id = world.add_vehicle(peer, grid, world.yard());
  world.teleport(peer, from_yard({-1, 3, 0}));
  world.tick(60);
  EXPECT_EQ(body.support_entity, id);

  world.send(peer, SetCharacterInput{.forward = 1.0f, .yaw_rad = pi<float> / 2});
  world.tick(50);
  EXPECT_EQ(body.support_entity, id);
  EXPECT_LT(body.position.x, world.frame(id).simulation->part_world_transform({2, 1, 0})->position.x - 0.5f);
}

TEST_F(Characters, RideADeckAndFloatAtSea) {
  const planet::PlanetLocalFrame sea = tangent_frame_at(open_sea());
  const VehicleId id = world.add_vehicle(peer, raft(), sea.local_f32_to_fixed({0, 0.5f, 0}));
  world.teleport(peer, sea.local_f32_to_fixed({0, 2, 0}));
  world.tick(40);

  const glm::vec3 start = body.position;
  for (int tick = 0; tick < 100; ++tick) {
    // Set again before each tick, so that water and the rider's weight can neither slow nor turn
    // the raft. The character gets no input and moves only because the deck carries it.
    vehicle::RigidBodyState& deck = world.frame(id).simulation->bodies[0];
    deck.linear_velocity.x = 3.0f;
    deck.angular_velocity = {};
    world.tick();
  }
  EXPECT_GT(body.position.x - start.x, 4.0f);
  // Compared as planet positions, since each may be held in a local frame of its own.
  EXPECT_LT(straight_distance_m(world.player(peer).position(), world.frame(id).position()), 2.0);

  world.teleport(peer, sea.local_f32_to_fixed({100, -3, 0}));
  world.tick(400);
  EXPECT_NEAR(body.submerged, 0.9f, 0.3f);
  EXPECT_GT(body.position.y, -2.5f);
}

TEST_F(Characters, AreDugOutOfTheGround) {
  world.teleport(peer, from_yard({0, -30, 0}));
  world.tick(10);
  EXPECT_TRUE(body.grounded);
}

TEST(Newcomers, StartBesideTheFirstBaseOfTheWorldTheyJoin) {
  TestWorld world;
  std::vector<BaseSite>& bases = world.session().bases;
  // Another world's bases, as far as the newcomer can tell: its first base is not the canonical starter yard.
  std::ranges::rotate(bases, bases.end() - 1);
  const PlayerState& player = world.player(world.enter_game("newcomer"));
  const planet::PlanetFixedPosition feet = player.region.frame.local_f32_to_fixed(player.body.position);
  EXPECT_LT(glm::distance(feet.vector(), bases.front().ground.player.vector()), 2.0);
}

}  // namespace
}  // namespace game::server
