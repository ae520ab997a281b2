/*
 * Checks how spawned vehicles move and how joints bind their bodies, against figures worked out by
 * hand. Most cases spawn a battery, a joint and a structural block, give the bodies a speed or a
 * push, run some ticks and read the body states back. drift passes no gravity and no outside
 * forces, so momentum has to last through it, while ProvingGround brings gravity into play.
 */
#include <gtest/gtest.h>

#include "kit/captured_log.hpp"
#include "kit/results.hpp"
#include "vehicle/articulation.hpp"
#include "vehicle_fixtures/proving_ground.hpp"

namespace engine::vehicle {
namespace {

using namespace fixtures;
using designs::block;

/// A heavy and a light body along x, with a joint at the origin.
parts::VehicleGrid jointed(std::string_view joint) {
  return {.blocks = {block("battery", {-2, 0, 0}), block(joint, {0, 0, 0}), block("structural", {1, 0, 0})}};
}

void drift(Simulation& vehicle, int ticks) {
  for (int tick = 0; tick < ticks; ++tick) {
    vehicle.tick_systems();
    vehicle.tick_physics({}, tick_s, {});
  }
}

glm::vec3 momentum(const Simulation& vehicle) {
  glm::vec3 sum;
  for (const RigidBodyState& body : vehicle.bodies) sum += body.linear_velocity * body.mass_kg();
  return sum;
}

// Looks at the first constraint only, so a design with several joints is judged by one of them.
JointState first_joint(Simulation& vehicle) { return {vehicle.graph.constraints[0], vehicle.bodies}; }

TEST(Motion, FallsFreely) {
  Simulation vehicle = spawn(jointed("connector"));
  ProvingGround().run(vehicle, 50);
  for (const RigidBodyState& body : vehicle.bodies) {
    // Gravity of 24 m/s² over a 0.02 s tick adds 0.48 m/s.
    EXPECT_NEAR(body.linear_velocity.y, -0.48f * 50, 1e-3f);
    // Speed is updated before position, so tick n falls 0.0096 * n metres: 0.0096 * 1275 = 12.24 m
    // after 50 ticks.
    EXPECT_NEAR(body.position.y, -0.0096f * 50 * 51 / 2, 1e-3f);
  }
}

TEST(Motion, TurnsUnderAnOffCentreForce) {
  Simulation vehicle = spawn({block("structural", {})});
  const RigidBodyState& body = vehicle.bodies[0];
  // 10 N for 0.02 s gives 0.2 N s along z, and 1 m out on x it gives -0.2 N m s about y. The
  // second force names body 1, which a single block does not have, and must change nothing.
  vehicle.tick_physics({}, tick_s, std::array{AppliedForce{0, {0, 0, 10}, {1, 0, 0}}, AppliedForce{1, {9, 9, 9}, {}}});
  EXPECT_NEAR(glm::distance(momentum(vehicle), {0.0f, 0.0f, 0.2f}), 0.0f, 1e-6f);
  EXPECT_NEAR(body.angular_velocity.y * body.inertia.y, -0.2f, 1e-6f);
  EXPECT_GT(body.world({1, 0, 0}).z, body.position.z);
}

TEST(Motion, ComesBackFromARunaway) {
  // NaN fails every ordered comparison, so a plain "too large" check would miss it; 1e12 is finite
  // but absurd.
  for (const float push_n : {std::nanf(""), 1e12f}) {
    Simulation vehicle = spawn(jointed("hinge"));
    ProvingGround().run(vehicle, 3);
    const glm::vec3 before = vehicle.bodies[0].position;
    const kit::CapturedLog log;
    vehicle.tick_physics(std::array{AppliedForce{1, {push_n, 0, 0}, {}}});
    // The push acts on body 1, yet body 0 must be back in place too: the vehicle is restored as a
    // whole and left at rest.
    EXPECT_EQ(vehicle.bodies[0].position, before);
    EXPECT_EQ(momentum(vehicle), glm::vec3());
    EXPECT_TRUE(log.text().starts_with("warn engine::vehicle"));
  }
}

TEST(Motion, ThatKeepsRunningAwayDoesNotFloodTheLog) {
  Simulation vehicle = spawn(jointed("hinge"));
  const kit::CapturedLog log;
  for (int tick = 0; tick < 1000; ++tick) vehicle.tick_physics(std::array{AppliedForce{1, {1e12f, 0, 0}, {}}});
  EXPECT_EQ(std::ranges::count(log.text(), '\n'), 10);
}

TEST(Motion, GoesOnAsBeforeInAnotherFrame) {
  const auto frame_at = [](double latitude) {
    // So close to the pole, longitude changes fast: the two latitudes give 3140 and 3140.8 rad, so
    // the frames are turned by about 0.8 rad against each other.
    return kit::value_of(planet::PlanetLocalFrame::from_geodetic({latitude, 2e3 * latitude, 0.0}));
  };
  const planet::PlanetLocalFrame from = frame_at(1.5700), to = frame_at(1.5704);
  Simulation vehicle = spawn(jointed("hinge"), {100, 20, 1500});
  for (RigidBodyState& body : vehicle.bodies) {
    body.linear_velocity = {3, 0, 4};
    body.angular_velocity = {1, 0, 0};
  }
  // Copied before the change of frame, so both vehicles start from the same state.
  Simulation moved = vehicle;
  moved.change_frame({from, to});
  drift(vehicle, 20);
  drift(moved, 20);
  const glm::vec3 corner(1, 2, 3);
  // Local coordinates differ between the frames, so the points are compared in planet-fixed ones.
  EXPECT_LT(glm::distance(from.local_f32_to_fixed(vehicle.assembly_point_world(1, corner)).vector(),
                          to.local_f32_to_fixed(moved.assembly_point_world(1, corner)).vector()),
            0.01);
}

TEST(Joints, HoldTogetherAndConserveMomentum) {
  for (const std::string_view joint : {"connector", "hinge", "slider", "spring"}) {
    Simulation vehicle = spawn(jointed(joint));
    vehicle.bodies[1].linear_velocity = {2, 3, -1};
    vehicle.bodies[1].angular_velocity = {4, 1, 0};
    const glm::vec3 before = momentum(vehicle);
    drift(vehicle, 100);
    EXPECT_LT(glm::distance(momentum(vehicle), before), 1e-3f) << joint;

    // How far each joint may let its ends part: a slider by its travel, a spring by its length of
    // 1 m and a little stretch, the others not at all.
    const float slack_m = joint == "slider" ? 0.75f : joint == "spring" ? 1.05f : 0.0f;
    EXPECT_LT(glm::length(first_joint(vehicle).gap()), slack_m + 1e-3f) << joint;
    const float twist = glm::distance(vehicle.bodies[0].angular_velocity, vehicle.bodies[1].angular_velocity);
    // Works both ways: a connector and a slider must end the relative spin, and a hinge and a
    // spring must keep some.
    EXPECT_EQ(twist < 1e-3f, joint == "connector" || joint == "slider") << joint;
  }
}

TEST(Joints, StopAHingeAtItsLimit) {
  parts::VehicleGrid grid = jointed("hinge");
  // The empty coordinate is the origin, where the hinge sits.
  grid.part_configurations = {{{}, {{"maximum_angle_rad", 0.5f}}}};
  Simulation vehicle = spawn(grid);
  vehicle.bodies[1].angular_velocity.x = 3.0f;
  drift(vehicle, 50);
  EXPECT_NEAR(first_joint(vehicle).angle_rad(), 0.5f, 1e-3f);
  // Once the stop is reached, the two bodies must turn as one about the hinge.
  EXPECT_NEAR(vehicle.bodies[0].angular_velocity.x, vehicle.bodies[1].angular_velocity.x, 1e-4f);
}

TEST(Joints, LetASliderRestOnItsStop) {
  Simulation vehicle = spawn(
      {block("battery", {0, 0, 0}, 5), block("slider", {0, 2, 0}, 5), block("structural", {0, 3, 0})}, {0, 0.25f, 0});
  ProvingGround world{MeshGround::level()};
  world.run(vehicle, 40);
  // -0.75 is the slider's full travel, here used up by the weight above it.
  EXPECT_NEAR(glm::dot(first_joint(vehicle).gap(), first_joint(vehicle).axis()), -0.75f, 0.01f);
  EXPECT_LT(std::abs(vehicle.bodies[1].linear_velocity.y), 1.0f);
}

TEST(Joints, KeepSeveralSpringsSteady) {
  std::vector<parts::PlacedBlock> blocks = solid_box({-1, 0, 0}, {-1, 2, 2});
  std::ranges::copy(solid_box({1, 0, 0}, {1, 2, 2}), std::back_inserter(blocks));
  // Fills the 3 by 3 gap between two slabs, so index 5 lands at y = 1, z = 2.
  for (int index = 0; index < 9; ++index) blocks.push_back(block("spring", {0, index / 3, index % 3}));
  Simulation vehicle = spawn(blocks);
  vehicle.bodies[1].linear_velocity.x = 1.0f;
  drift(vehicle, 100);
  EXPECT_NEAR(glm::length(first_joint(vehicle).gap()), 1.0f, 1e-3f);
  // The slabs are equal, so the 1 m/s given to one ends as 0.5 m/s in both.
  EXPECT_NEAR(vehicle.bodies[0].linear_velocity.x, 0.5f, 1e-3f);
}

TEST(Joints, FollowTheirTargetOnBatteryPower) {
  for (const auto& [joint, halfway] :
       {std::pair("powered_hinge", pi<float> / 4), std::pair("powered_slider", 0.375f)}) {
    parts::VehicleGrid grid = jointed(joint);
    grid.blocks.push_back(block("seat", {-3, 0, 0}));
    grid.blocks.push_back(block("structural", {-2, -1, 0}));
    grid.logic_links = {{{{-3, 0, 0}, 1}, {{}, 0}}, {{{-3, 0, 0}, 2}, {{}, 2}}};
    // Takes the grid by reference, so a link added between calls counts in the next one. Each call
    // spawns afresh and reads the joint's port 1 after two seconds.
    const auto position_after = [&](bool enabled) {
      Simulation vehicle = spawn(grid);
      vehicle.controls = {.starter = enabled, .steering = 0.5f};
      drift(vehicle, 100);
      return vehicle.systems.logic.number(vehicle.systems.logic.find({{}, 1}));
    };
    EXPECT_EQ(position_after(true), 0.0f) << "no power";
    // Joins the battery to the joint. Without this link the joint stays at 0 even when enabled.
    grid.logic_links.push_back({{{-2, 0, 0}, 0}, {{}, 3}});
    EXPECT_EQ(position_after(false), 0.0f);
    EXPECT_NEAR(position_after(true), halfway, 0.01f) << joint;
  }
}

}  // namespace
}  // namespace engine::vehicle
