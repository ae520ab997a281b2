/*
 * Checks the forces that air and water put on a vehicle. One-block designs are spawned under a
 * chosen wind or water level, and the list from environment_forces is compared with values worked
 * out by hand. The limits and odd numbers go straight to surface_force and propulsor_thrust, with
 * no vehicle in between.
 */
#include <gtest/gtest.h>

#include "vehicle/fluid_dynamics.hpp"
#include "vehicle_fixtures/proving_ground.hpp"

namespace engine::vehicle {
namespace {

using namespace fixtures;
using designs::block;

TEST(Wing, LiftsWhenItsNoseIsUpAndOnlyInAir) {
  Simulation glider = spawn({block("wing", {})});
  glider.bodies[0].turn({0, 0, 1}, 0.1f);
  ProvingGround sky;
  sky.fluids.wind_m_s = {-30, 0, 0};
  const glm::vec3 force_n = environment_forces(glider, sky.ground, sky.fluids).at(0).force;
  const float load_n = 0.5f * 1.225f * squared(30.0f) * glider.graph.surfaces[0].surface_area_m2;
  // A nose-up angle of 0.1 rad gives a lift coefficient of 2 * pi * 0.1, and drag grows with the
  // square of that coefficient.
  EXPECT_NEAR(force_n.y, load_n * 0.2f * pi<float>, 0.1f);
  EXPECT_NEAR(force_n.x, -load_n * (0.028f + 0.075f * squared(0.2f * pi<float>)), 0.1f);
  sky.run(glider, 5);
  EXPECT_GT(glider.bodies[0].linear_velocity.y, 0.0f);

  // Under water the wing gives nothing, so just one force for each buoyancy sample is left.
  sky.fluids.water_level_m = 10.0f;
  EXPECT_EQ(environment_forces(glider, sky.ground, sky.fluids).size(), glider.graph.buoyancy.samples.size());
}

TEST(Wing, StallsAndGivesNothingForNonsense) {
  constexpr FluidSurfaceParameters air{1.0f, 6.0f, 1.4f, 0.0f, 0.0f, 0.4f, 0.25f};
  const SurfaceFlowInput level{.relative_velocity = {10, 0, 0},
                               .chord_axis = {2, 0, 0},
                               .span_axis = {1, 0, 1},
                               .surface_area_m2 = 1.0f,
                               .deflection_command = 3.0f};
  // The pressure is 0.5 * 1 * 10² = 50 Pa on 1 m², so 70 N means that the lift coefficient stops
  // at 1.4 despite the command of 3.
  EXPECT_NEAR(surface_force(level, air).force_n.y, 70.0f, 1e-3f);
  // Too slow, so fast that its square overflows a float, and not a number.
  for (const glm::vec3& velocity : {glm::vec3(0.2f, 0, 0), glm::vec3(3e30f), glm::vec3(std::nanf(""))}) {
    SurfaceFlowInput flow = level;
    flow.relative_velocity = velocity;
    EXPECT_EQ(surface_force(flow, air).force_n, glm::vec3());
  }
}

TEST(Propulsors, ThrustAlongTheirSteeredAxis) {
  const struct {
    std::string_view part;
    float water_level_m;
    glm::vec3 direction;
  } cases[] = {
      {"air_propeller", -9.0f, {1, 0, 0}},
      {"air_propeller", 9.0f, {}},
      {"propeller", -9.0f, {}},
      {"tail_rotor", -9.0f, {-1, 0, 0}},
      {"rotor", -9.0f, {0.2079f, 0.9781f, 0}},
      {"fluid_jet", 9.0f, {0.9063f, 0, 0.4226f}},
  };
  for (const auto& [part, water_level_m, direction] : cases) {
    Simulation vehicle = spawn({block(part, {})});
    // Without buoyancy samples, the first force in the list can only be the thrust.
    vehicle.graph.buoyancy.samples.clear();
    vehicle.last_systems_output.propulsor_drives = {{.shaft_power_w = 5000.0f, .control = -1.0f}};
    ProvingGround world;
    world.fluids.water_level_m = water_level_m;
    const std::vector<AppliedForce> forces = environment_forces(vehicle, world.ground, world.fluids);
    // An empty direction stands for no thrust, as a unit vector would be 1 away from it.
    EXPECT_LT(glm::distance(forces.empty() ? glm::vec3() : glm::normalize(forces[0].force), direction), 1e-3f) << part;
  }
}

TEST(Propulsors, LoseThrustAsTheyGainSpeed) {
  const auto thrust_n = [](float power_w, float inflow_m_s) {
    return propulsor_thrust({power_w, 2.0f, 2.0f, inflow_m_s}, {0.5f, 0.01f, 1.0f, 0.1f}).thrust_n;
  };
  EXPECT_NEAR(thrust_n(2000.0f, -3.0f), 200.0f, 1e-3f);
  EXPECT_NEAR(thrust_n(2000.0f, 5.0f), 100.0f, 1e-3f);
  EXPECT_EQ(thrust_n(1.9f, 0.0f), 0.0f);
}

}  // namespace
}  // namespace engine::vehicle
