/*
 * Checks vehicles against the ground and against solid objects, from single tire forces to whole
 * drives. Designs are spawned above a mesh or the planet's terrain and run for a number of ticks,
 * 50 to the second, then judged by position, speed and the bounds of their collision shapes. The
 * thin-panel cases call deepest_static_contact_for_shape directly for one pose and then repeat the
 * matter at speed. The last case holds the culled contact search to the plain one, part by part.
 */
#include <gtest/gtest.h>

#include "kit/results.hpp"
#include "planet/sampling.hpp"
#include "support/split_mix.hpp"
#include "vehicle/body_contacts.hpp"
#include "vehicle/tire.hpp"
#include "vehicle_fixtures/proving_ground.hpp"
#include "world_collision/scenery_queries.hpp"

namespace engine::vehicle {
namespace {

using namespace fixtures;
using world_collision::CollisionSurface;

float lowest_point_m(const Simulation& vehicle) {
  Aabb box;
  for (const VehicleCollisionShape& shape : vehicle.body_collision_shapes(0)) box.enclose(shape.bounds);
  return box.min.y;
}

/// Sends the vehicle north and watches it for two seconds.
float farthest_north_m(ProvingGround& world, Simulation& vehicle, float speed_m_s) {
  // All bodies get the same speed, so that no joint is strained at the start.
  for (RigidBodyState& body : vehicle.bodies) body.linear_velocity.z = speed_m_s;
  float farthest_m = -infinity<float>;
  for (int tick = 0; tick < 100; ++tick) {
    world.run(vehicle, 1);
    // The farthest point is kept for every tick, since a vehicle that broke through or bounced
    // back could end up somewhere harmless.
    for (const VehicleCollisionShape& shape : vehicle.body_collision_shapes(0))
      farthest_m = std::max(farthest_m, shape.bounds.max.z);
  }
  return farthest_m;
}

TEST(Driving, TheTruckSettlesDrivesOffAndBrakes) {
  Simulation truck = spawn(designs::load("truck"), {0, 0.5f, 0});
  ASSERT_TRUE(truck.graph.diagnostics.empty());
  // A reference, so it follows the truck as it moves, while the parked position below is a copy.
  const RigidBodyState& body = truck.bodies[0];
  ProvingGround world{MeshGround::level()};
  truck.controls.brake = true;
  // The first two seconds let the truck drop and settle. The next two must not move it.
  world.run(truck, 100);
  const glm::vec3 parked = body.position;
  world.run(truck, 100);
  EXPECT_NEAR(lowest_point_m(truck), 0.0f, 0.02f);
  EXPECT_LT(glm::distance(body.position, parked), 0.02f);
  EXPECT_LT(glm::length(body.linear_velocity), 0.01f);

  truck.controls = {.throttle = 1.0f, .starter = true};
  world.run(truck, 250);
  EXPECT_GT(body.linear_velocity.z, 3.0f);
  // It may drift sideways by a tenth of the way it has driven at most.
  EXPECT_LT(std::abs(body.position.x - parked.x), 0.1f * (body.position.z - parked.z));

  truck.controls = {.brake = true};
  world.run(truck, 150);
  EXPECT_LT(glm::length(xz(body.linear_velocity)), 0.1f);
  // The truck's own up axis stays within about 8 degrees of vertical, so braking has not tipped it
  // over.
  EXPECT_GT((body.rotation * glm::vec3(0, 1, 0)).y, 0.99f);
}

TEST(Driving, TheBrakeHoldsTheTruckOnASlope) {
  ProvingGround hill;
  // The ground rises by 8 m in 100 m along both x and z, so the brake has to hold against rolling
  // and against sliding sideways. At the origin it is 0.2 m high, which puts the truck 0.7 m above
  // it.
  hill.ground.add_quad({{{-50, -7, -40}, {-50, 1, 60}, {50, 9, 60}, {50, 1, -40}}}, CollisionSurface::Terrain);
  Simulation truck = spawn(designs::load("truck"), {0, 0.9f, 0});
  truck.controls.brake = true;
  hill.run(truck, 200);
  const glm::vec3 parked = truck.bodies[0].position;
  hill.run(truck, 500);
  EXPECT_LT(glm::distance(truck.bodies[0].position, parked), 0.1f);
}

TEST(Driving, TheTruckLevelsOffWhereItsWheelsRimsGoNoFaster) {
  // Its engine turns its 0.25 m wheels straight through the power pipes at 3,000 rpm.
  constexpr float rim_speed_m_s = 3000.0f / 60.0f * 2.0f * pi<float> * 0.25f;
  ProvingGround road;
  // The rims reach 78.5 m/s, and at that speed the 3,500 ticks or 70 s would cover about 5,500 m,
  // so the road does not end too soon.
  road.ground.add_quad({{{-2000, 0, -100}, {-2000, 0, 6000}, {2000, 0, 6000}, {2000, 0, -100}}},
                       CollisionSurface::Terrain);
  Simulation truck = spawn(designs::load("truck"), {0, 0.5f, 0});
  truck.controls = {.throttle = 1.0f, .starter = true};
  road.run(truck, 3000);
  float fastest_m_s = 0.0f;
  for (int tick = 0; tick < 500; ++tick) {
    road.run(truck, 1);
    fastest_m_s = std::max(fastest_m_s, glm::length(truck.bodies[0].linear_velocity));
  }
  // Both the peak and the last speed have to be close, so neither a surge above the rim speed nor
  // a slow decay passes.
  EXPECT_NEAR(fastest_m_s, rim_speed_m_s, 0.1f * rim_speed_m_s);
  EXPECT_NEAR(glm::length(truck.bodies[0].linear_velocity), rim_speed_m_s, 0.1f * rim_speed_m_s);
}

TEST(Driving, TheCartStaysOnThePlanetsTerrain) {
  const planet::PlanetLocalFrame frame =
      kit::value_of(planet::PlanetLocalFrame::from_geodetic(place_at_elevation(100.0f, 300.0f)));
  const RegionGround ground({.frame = frame}, nullptr);
  CalmFluids fluids;
  Simulation cart = spawn(designs::load("cart"), {0, planet::planetary_height_at(frame, 0, 0) + 1.0f, 0});
  cart.controls = {.throttle = 1.0f, .starter = true};
  // This ground is not the mesh of a ProvingGround, so the loop does both steps itself: the
  // systems first, as the physics works with their last output.
  for (int tick = 0; tick < 300; ++tick) {
    cart.tick_systems();
    run_physics(cart, ground, fluids);
  }
  const glm::vec3 position = cart.bodies[0].position;
  EXPECT_GT(position.z, 5.0f);
  EXPECT_NEAR(position.y - planet::planetary_height_at(frame, position.x, position.z), 0.7f, 0.5f);
}

TEST(Tires, ShareOneCircleOfFriction) {
  // The torque of 100 N m on a radius of 0.5 m gives 200 N, which is below the limit of friction.
  TireInput wheel{.drive_torque_nm = 100.0f,
                  .wheel_radius_m = 0.5f,
                  .body_mass_kg = 400.0f,
                  .contact_count = 4,
                  .longitudinal_speed_m_s = 3.0f};
  EXPECT_EQ(tire_force(wheel).longitudinal_n, 200.0f);
  wheel.braking = true;
  wheel.drive_torque_nm = std::nanf("");
  wheel.lateral_speed_m_s = -4.0f;
  // The wheel slides at 3 m/s forwards and 4 m/s sideways, 5 m/s in all. The one limit of 2760 N
  // is shared out against that direction, 3/5 and 4/5, and the invalid torque plays no part while
  // braking.
  EXPECT_NEAR(tire_force(wheel).longitudinal_n, -0.6f * 2760.0f, 0.01f);
  EXPECT_NEAR(tire_force(wheel).lateral_n, 0.8f * 2760.0f, 0.01f);
}

TEST(Collision, CatchesAFlatVehicleThatFallsPastTheSurfaceInOneTick) {
  Simulation raft = spawn(solid_box({-2, 0, -2}, {2, 0, 2}), {0, 0.3f, 0});
  // At 60 m/s the raft falls 1.2 m in a tick. It is 0.5 m thick and starts 0.05 m above the
  // ground, so it is wholly below the surface before the first contact can be found.
  raft.bodies[0].linear_velocity.y = -60.0f;
  ProvingGround world{MeshGround::level()};
  world.run(raft, 100);
  EXPECT_NEAR(lowest_point_m(raft), 0.0f, 0.05f);
  // Being put back on the surface must not hide the impact, which still does damage.
  EXPECT_FALSE(raft.damage.breached_cells.empty());
}

TEST(Collision, IgnoresTheFarWallOfATurnedBuilding) {
  // A slab along the diagonal, 2.8 m thick. The block is beside it, within the bounds of both its walls.
  ProvingGround world{MeshGround::level()};
  // The near wall runs along x = z and the far one along x - z = 4. The crate stands at x - z =
  // -4, about 2.8 m outside the near wall, so any push in the first five ticks is wrong.
  world.ground.add_quad({{{-10, 0, -10}, {10, 0, 10}, {10, 5, 10}, {-10, 5, -10}}}, CollisionSurface::WorldObject);
  world.ground.add_quad({{{12, 0, 8}, {-8, 0, -12}, {-8, 5, -12}, {12, 5, 8}}}, CollisionSurface::WorldObject);
  Simulation crate = spawn(solid_box({}, {}), {-2, 0.25f, 2});
  world.run(crate, 5);
  EXPECT_LT(glm::distance(xz(crate.bodies[0].position), {-2.0f, 2.0f}), 0.05f);

  // Unhindered, z - x would shrink by 2 m each second and pass from 4 to below zero in these three
  // seconds. A corner of the crate touches the wall at 0.5.
  crate.bodies[0].linear_velocity = {1, 0, -1};
  world.run(crate, 150);
  EXPECT_GT(crate.bodies[0].position.z - crate.bodies[0].position.x, 0.3f) << "the near wall holds";
}

TEST(Collision, TakesAPartOutOfAThinPanelThroughTheFaceItEntered) {
  // A door panel 0.1 m thick, its face to the south and its end to the west. Each crate reaches 0.01 m in.
  MeshGround door;
  door.add_box({{0, 0, 0}, {3, 2, 0.1f}});
  // The crate is 0.5 m wide, so its centre is 0.24 m from the side it enters. Where it also lies
  // across an edge, it overlaps the neighbouring side by 0.05 m or more, and the normal still has
  // to be that of the side with 0.01 m.
  const struct {
    const char* how;
    glm::vec3 crate_at;
    glm::vec3 normal;
  } cases[] = {
      {"through the face, far from the end", {1.5f, 1, -0.24f}, {0, 0, -1}},
      {"through the face, across the end", {0, 1, -0.24f}, {0, 0, -1}},
      {"through the end, across the face", {-0.24f, 1, 0.05f + 0.25f}, {-1, 0, 0}},
      {"onto the top, across the end", {0, 2.24f, 0.3f}, {0, 1, 0}},
  };
  for (const auto& [how, crate_at, normal] : cases) {
    Simulation crate = spawn(solid_box({}, {}), crate_at);
    const auto contact = deepest_static_contact_for_shape(*crate.part_collision_shape({}), door.triangles);
    ASSERT_TRUE(contact) << how;
    EXPECT_EQ(contact->normal, normal) << how;
    EXPECT_NEAR(contact->depth, 0.01f, 1e-4f) << how;
  }
}

TEST(Collision, LeavesAPartThatIsThroughAPanelOnTheFarSide) {
  // A panel 0.1 m thick from z = 10 to 10.1, and a crate 0.5 m long whose leading face is at `front_m`.
  MeshGround panel;
  panel.add_box({{-3, 0, 10}, {3, 2, 10.1f}});
  // In the first row the way out through the far face would be just 0.01 m, yet the push goes back
  // the way the crate came. In the second the crate still spans the whole panel, but its front is
  // out, so there is no contact. In the third only its back is left inside, and it is pushed
  // onwards.
  const struct {
    const char* how;
    float front_m;
    std::optional<float> push_m;  ///< along z
  } cases[] = {
      {"in by 0.09 m: back out of the face it entered", 10.09f, -0.09f},
      {"out of the far face: it has passed", 10.11f, std::nullopt},
      {"its back in by 0.05 m from the far side", 10.1f + 0.5f - 0.05f, 0.05f},
  };
  for (const auto& [how, front_m, push_m] : cases) {
    // The crate's centre is half its length behind its leading face.
    Simulation crate = spawn(solid_box({}, {}), {0, 1, front_m - 0.25f});
    const auto contact = deepest_static_contact_for_shape(*crate.part_collision_shape({}), panel.triangles);
    ASSERT_EQ(contact.has_value(), push_m.has_value()) << how;
    if (contact) {
      EXPECT_NEAR(contact->normal.z * contact->depth, *push_m, 1e-4f) << how;
    }
  }
}

TEST(Collision, StopsFastPartsAtAThinPanel) {
  // Each vehicle starts 2 m short of a panel 0.1 m thick and slides at it, at 2 to 30 m/s.
  const std::pair<const char*, parts::VehicleGrid> designs[] = {{"crate", {.blocks = solid_box({}, {})}},
                                                                {"truck", designs::load("truck")}};
  for (const auto& [design, grid] : designs) {
    for (float speed_m_s = 2.0f; speed_m_s <= 30.0f; speed_m_s += 2.0f) {
      // A fresh vehicle for each speed, so that damage or drift from one run does not reach the
      // next.
      Simulation vehicle = spawn(grid, {0, 0.5f, 0});
      ProvingGround yard{MeshGround::level()};
      yard.run(vehicle, 50);
      Aabb box;
      for (const VehicleCollisionShape& shape : vehicle.body_collision_shapes(0)) box.enclose(shape.bounds);
      // The panel is placed after the vehicle has settled, from where its nose really is. At 30
      // m/s it moves 0.6 m in a tick, six times the thickness of the panel and more than the
      // length of the crate.
      const float panel_m = box.max.z + 2.0f;
      yard.ground.add_box({{-10, 0, panel_m}, {10, 4, panel_m + 0.1f}});
      // The limit is half the thickness, so the vehicle may press into the panel but not come
      // through it.
      EXPECT_LT(farthest_north_m(yard, vehicle, speed_m_s), panel_m + 0.05f) << design << " at " << speed_m_s << " m/s";
    }
  }
}

TEST(Collision, StopsTheTruckAtTheRollerDoorOfAWorkshop) {
  // Turned about, so that its roller door faces south, from z = -5.1 to -5 and from x = -1 to 5.5.
  const world_collision::WorldObjectCollisionIndex workshop = [] {
    world_collision::WorldObjectCollisionIndex index;
    index.add({"core:workshop-small", {}, pi<float>});
    return index;
  }();
  for (float speed_m_s = 4.0f; speed_m_s <= 30.0f; speed_m_s += 2.0f) {
    ProvingGround yard{MeshGround::level()};
    // The triangles come from the workshop's own collision index, so the door is as thin here as
    // it is in the world.
    world_collision::collision_triangles_in_aabb({.regions = {&workshop, 1}}, Aabb{{-10, -1, -10}, {10, 10, 10}},
                                                 yard.ground.triangles);
    // The middle between -1 and 5.5 is 2.25, so the truck meets the door and not the wall beside
    // it.
    Simulation truck = spawn(designs::load("truck"), {2.25f, 0.5f, -12});
    yard.run(truck, 50);
    EXPECT_LT(farthest_north_m(yard, truck, speed_m_s), -5.1f + 0.05f) << speed_m_s << " m/s";
  }
}

TEST(Collision, StopsTheTruckAtADoorWithoutThrowingItAside) {
  // A roller door in front of a workshop, its end across the truck's front.
  ProvingGround yard{MeshGround::level()};
  // The door ends at x = -0.5, in front of a truck that drives along x = 0. Its end face offers a
  // short way out to the side, and taking it would throw the truck over. The building close behind
  // adds a second solid to the same contact.
  yard.ground.add_box({{-0.5f, 0, 10}, {6, 3.4f, 10.1f}});
  yard.ground.add_box({{-2, 0, 10.1f}, {8, 4.1f, 20}});
  Simulation truck = spawn(designs::load("truck"), {0, 0.5f, 0});
  const RigidBodyState& body = truck.bodies[0];
  yard.run(truck, 50);
  const float start_x_m = body.position.x;
  truck.controls = {.throttle = 1.0f, .starter = true};
  for (int tick = 0; tick < 400; ++tick) {
    yard.run(truck, 1);
    // Checked in every tick, as a kick to the side or a hop could be over by the end.
    ASSERT_LT(std::abs(body.position.x - start_x_m), 0.1f) << tick;
    ASSERT_LT(lowest_point_m(truck), 0.05f) << tick;
  }
  Aabb box;
  for (const VehicleCollisionShape& shape : truck.body_collision_shapes(0)) box.enclose(shape.bounds);
  // The engine is still pushing, so the door has to hold the truck and not merely stop it once.
  EXPECT_NEAR(box.max.z, 10.0f, 0.01f) << "it stands against the door";
}

TEST(Collision, HoldsUpABodyWhoseSlackSpringHasLetTheOtherGo) {
  const planet::PlanetLocalFrame frame =
      kit::value_of(planet::PlanetLocalFrame::from_geodetic(place_at_elevation(100.0f, 300.0f)));
  const RegionGround ground({.frame = frame}, nullptr);
  CalmFluids fluids;
  // With neither stiffness nor damping the spring pulls at nothing, and its two bodies may part
  // without limit.
  const parts::VehicleGrid grid{.blocks = {designs::block("battery", {-2, 0, 0}), designs::block("spring", {}),
                                           designs::block("structural", {1, 0, 0})},
                                .part_configurations = {{{}, {{"stiffness_n_m", 0.0f}, {"damping_n_s_m", 0.0f}}}}};
  Simulation halves = spawn(grid, {0, planet::planetary_height_at(frame, 0, 0) + 1.0f, 0});
  // The second body is now more than a kilometre away, so the first has to get the ground around
  // itself and not around some point between the two.
  halves.bodies[1].position += glm::vec3(1000, 500, 0);
  for (int tick = 0; tick < 50; ++tick) run_physics(halves, ground, fluids);
  // A second of free fall would have taken the body almost 5 m down, far through the surface.
  EXPECT_TRUE(ground.raycast_down(halves.bodies[0].position, 0.5f)) << "it still stands on the ground";
}

TEST(Collision, FindsTheSameContactsAsAskingForEveryPart) {
  SplitMix64 random;
  const auto point = [&](float reach_m) {
    // Gives steps of 0.001 from -1 to 1, as the remainder runs from 0 to 2000.
    const auto number = [&] { return static_cast<float>(random.next() % 2001) / 1000.0f - 1.0f; };
    return glm::vec3{number(), number(), number()} * reach_m;
  };
  parts::VehicleGrid grid = designs::load("cart");
  // A slider with a part at either end makes sure of the second body that the trials pick in turn.
  grid.blocks.push_back(designs::block("structural", {9, 0, 0}));
  grid.blocks.push_back(designs::block("slider", {10, 0, 0}));
  grid.blocks.push_back(designs::block("wing", {11, 0, 0}));
  Simulation vehicle = spawn(grid);
  int contacts = 0;
  for (int trial = 0; trial < 300; ++trial) {
    // Ground of every kind, and faces of two solids that the body may have passed through in this tick.
    MeshGround ground;
    for (int index = 0; index < 8; ++index) {
      // Every third trial goes through all five surfaces. The others use four triangles of terrain
      // and four of world objects.
      const auto surface = trial % 3 == 0 ? CollisionSurface(index % 5)
                                          : (index < 4 ? CollisionSurface::Terrain : CollisionSurface::WorldObject);
      // World objects belong to solid 1 or 2 in turn, and every other surface has 0.
      const auto solid = static_cast<std::uint32_t>(surface == CollisionSurface::WorldObject ? 1 + index % 2 : 0);
      ground.triangles.push_back({point(4), point(4), point(4), surface, solid});
    }
    for (RigidBodyState& body : vehicle.bodies) {
      body.position = point(2);
      body.rotation = glm::quat(point(3));
    }
    // The bodies were moved by hand, so what depends on their pose is brought up to date before
    // the start of the step is read.
    vehicle.restore_dynamic_mass_properties();
    RigidBodyState& body = vehicle.bodies[trial % 2];
    // Copied before the body moves, so that the motion below runs from here to the new pose, as it
    // would within a tick.
    const Pose start = *vehicle.pose_at_step_start(body.cluster_id);
    body.position += point(0.5f);
    body.turn_by(point(0.2f));
    // Built once but asked three times, while the body moves by up to 0.06 m along each axis in
    // between. What it gathered for the first pose has to be enough for the later ones.
    BodyContacts culled(vehicle, body.cluster_id, ground, 0.3f);
    for (int pass = 0; pass < 3; ++pass, body.position += point(0.06f)) {
      std::vector<float> expected_m, found_m;
      const ShapeMotion motion = ShapeMotion::between(start, {body.position, body.rotation});
      for (const VehicleCollisionShape& shape : vehicle.body_collision_shapes(body.cluster_id)) {
        // The plain search takes the same reach of 0.3 m and the same motion, so only the culling
        // can make a difference.
        if (const auto contact = deepest_static_contact_for_shape(shape, ground.triangles, 0.3f, motion))
          expected_m.push_back(contact->depth);
      }
      for (const StaticShapeContact& contact : culled.find()) found_m.push_back(contact.depth);
      // The lists are compared in order and without tolerance, so the culled search must visit the
      // parts in the same order and reach the same depths.
      ASSERT_EQ(found_m, expected_m) << trial;
      contacts += !found_m.empty();
    }
  }
  // Two empty lists are equal as well. More than a third of the 900 passes must therefore have
  // found something.
  EXPECT_GT(contacts, 300);
}

}  // namespace
}  // namespace engine::vehicle
