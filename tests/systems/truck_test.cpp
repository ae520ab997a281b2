/*
 * Drives the two stock designs, a truck with an engine and a cart with a battery, through whole
 * ticks, then checks how their state is encoded and restored. The truck tests follow fuel, air,
 * coolant, exhaust and shaft power through one engine, and remove blocks to see which fault
 * results. The fixed cells used here are places in those designs, so moving a block there means
 * changing them too.
 */
#include <gmock/gmock.h>

#include "kit/results.hpp"
#include "rig.hpp"

namespace systems_tests {
namespace {

using kit::outcome_of;
using kit::value_of;

const Cell engine_at(-1, 3, 3);
const Cell tank_at(-2, 3, 0);
const Cell radiator_at(0, 3, 6);

VehicleGrid truck_without(const Cell& anchor) {
  VehicleGrid grid = designs::load("truck");
  // Expects exactly one block to go, so a cell that no longer matches the design fails here and
  // not in a later check.
  EXPECT_EQ(std::erase_if(grid.blocks, [&](const auto& each) { return each.coord == anchor; }), 1);
  return grid;
}

TEST(Designs, FitTheStarterYardAndANewPlayersMeans) {
  const engine::parts::CellBounds starter_yard{{-6, 0, -10}, {6, 8, 10}};
  for (const std::string_view name : {"truck", "cart"}) {
    const VehicleGrid grid = designs::load(name);
    EXPECT_LT(design_cost_credits(grid), 1000);
    for (const auto& placed : grid.blocks) {
      for (const Cell& cell : placed.occupied_cells()) EXPECT_TRUE(starter_yard.contains(cell));
    }
  }
  EXPECT_EQ(VehicleSystems::derive(designs::load("truck")).pipe_networks.size(), 6);
}

TEST(Truck, SpinsUpDrivesItsWheelsAndKeepsRunningWithoutTheStarter) {
  Rig truck{designs::load("truck")};
  truck.tick({.throttle = 1});
  // Throttle without the starter leaves the engine in its initial state.
  EXPECT_EQ(truck.at<Engine>(engine_at), Engine{});

  truck.tick(full_ahead);
  EXPECT_FLOAT_EQ(truck.at<Engine>(engine_at).rpm, 300);
  const SystemsTickOutput output = truck.tick({.throttle = 1, .steering = -0.5f, .brake = true}, 19);
  const float rpm = truck.at<Engine>(engine_at).rpm;
  // Each tick closes a tenth of the gap to 3000 rpm: 300 after the first and about 2635 after 20.
  EXPECT_NEAR(rpm, 3000 * (1 - std::pow(0.9, 20)), 0.01);
  EXPECT_EQ(truck.number(engine_at, 2), rpm / 60);

  ASSERT_EQ(output.wheel_drives.size(), 4);
  EXPECT_EQ(output.wheel_drives.front().block_coord, Cell(-2, 0, -4));
  for (const WheelDrive& drive : output.wheel_drives) {
    EXPECT_NEAR(drive.drive_torque_nm, 105, 0.01);
    EXPECT_FLOAT_EQ(drive.angular_speed_rad_s, rpm * tau<float> / 60);
    EXPECT_TRUE(drive.steering == -0.5f && drive.brake);
  }

  // With no controls the engine keeps running and settles at 700 rpm, yet passes no torque to the
  // wheels.
  EXPECT_TRUE(truck.tick({}, 2000).wheel_drives.empty());
  EXPECT_NEAR(truck.at<Engine>(engine_at).rpm, 700, 0.01);
  EXPECT_NEAR(truck.at<Engine>(engine_at).temperature_k, 293.15 + 40, 0.01);
}

TEST(Truck, RunsUntilItsTankIsDry) {
  Rig truck{designs::load("truck")};
  EXPECT_EQ(truck.runtime.matter_mass_samples().front(), (MatterMassSample{tank_at, 0.25f, 208, Substance::Diesel}));
  int ticks = 0;
  // The starter is held for the first tick only. The upper limit ends the loop if the fuel never
  // runs out.
  for (truck.tick(full_ahead); truck.at<Engine>(engine_at).running && ticks < 300'000; ++ticks)
    truck.tick({.throttle = 1});
  // The tank holds 0.25 m³ and full throttle burns about 0.000001 m³ in a tick, which makes
  // 250,000 ticks.
  EXPECT_NEAR(ticks, 250'000, 2500);
  EXPECT_EQ(truck.at<Engine>(engine_at).fault, EngineFault::NoFuel);

  float coolant_m3 = 0;
  for (const MatterMassSample& sample : truck.runtime.matter_mass_samples()) {
    if (sample.substance == Substance::Coolant) coolant_m3 += sample.volume_m3;
  }
  // Coolant only circulates, so its total must survive all those ticks of moving between pipes and
  // radiator.
  EXPECT_NEAR(coolant_m3, 0.04, 0.001);
  EXPECT_GT(truck.at<Radiator>(radiator_at).content.temperature_k, 450);
}

TEST(Truck, TheEngineNamesWhatItLacks) {
  const std::pair<Cell, EngineFault> removals[] = {
      {tank_at, EngineFault::NoFuel},           {{0, 6, 4}, EngineFault::NoAir},
      {{0, 5, 2}, EngineFault::ExhaustBlocked}, {radiator_at, EngineFault::NoCooling},
      {{2, 4, 5}, EngineFault::NoCooling},      {{0, 1, 4}, EngineFault::NoOutputPipe}};
  // Apart from the named fault the engine must equal a fresh one, so a failed start leaves no
  // speed or heat behind. The two NoCooling cases break the same loop in different places.
  for (const auto& [anchor, fault] : removals) {
    Rig truck{truck_without(anchor)};
    truck.tick(full_ahead);
    EXPECT_EQ(truck.at<Engine>(engine_at), Engine{.fault = fault}) << schema::name_of(fault);
  }

  // The amounts lie just either side of what the engine accepts as a full tick of fuel: 0.98 of it
  // is refused, while 0.995 passes as a rounding loss.
  for (const auto& [share, runs] : {std::pair(0.98f, false), {0.995f, true}}) {
    Rig truck{truck_without(tank_at)};
    truck.pipes(engine_at, "fuel").offer(pure_content(Substance::Diesel), {}, share * 1e-6f);
    truck.tick(full_ahead);
    EXPECT_EQ(truck.at<Engine>(engine_at).running, runs);
  }

  Rig choked{designs::load("truck")};
  // Here the exhaust pipe is present but already filled under pressure, which must give the same
  // fault as removing it.
  choked.pipes(engine_at, "exhaust").offer(pure_content(Substance::Exhaust), {130'000, 0}, 0.005f);
  choked.tick(full_ahead);
  EXPECT_EQ(choked.at<Engine>(engine_at).fault, EngineFault::ExhaustBlocked);
}

TEST(Cart, DrivesEitherWayOnItsBattery) {
  Rig cart{designs::load("cart")};
  EXPECT_TRUE(cart.tick({.throttle = 1}).wheel_drives.empty());

  // The battery's 9.6 kW limit the motor's 12 kW.
  const SystemsTickOutput ahead = cart.tick(full_ahead);
  ASSERT_EQ(ahead.wheel_drives.size(), 4);
  // Of the 9600 W, 0.9 reach the shaft. At 180 rad/s that makes 48 Nm, or 12 Nm for each of the
  // four wheels.
  EXPECT_NEAR(ahead.wheel_drives[3].drive_torque_nm, 9600 * 0.9 / 180 / 4, 0.001);
  // One tick at 9600 W costs 192 J.
  EXPECT_EQ(cart.at<Battery>({0, 2, -1}).stored_j, 7'200'000 - 192);
  const auto shortfall = std::get<PowerLimited>(cart.runtime.electrical_diagnostics.at(0));
  EXPECT_EQ(shortfall.source, Cell(0, 2, -1));
  EXPECT_NEAR(shortfall.requested_power_w, 12'000, 0.01);

  const WheelDrive astern = cart.tick({.throttle = -0.5f, .starter = true}).wheel_drives.at(0);
  // Half throttle gives 60 Nm at 90 rad/s, which needs 5400 / 0.9 = 6000 W. The battery can supply
  // that, so the earlier shortfall must be gone from the diagnostics.
  EXPECT_NEAR(astern.drive_torque_nm, -15, 0.001);
  EXPECT_EQ(astern.angular_speed_rad_s, -90);
  EXPECT_TRUE(cart.runtime.electrical_diagnostics.empty());
}

TEST(BinaryForm, LaysOutTheStateAndNothingElse) {
  // An empty runtime is six lists, each written as a 64-bit count of zero.
  EXPECT_EQ(value_of(binary::encode(VehicleSystemsRuntime())), Bytes(48));

  binary::Writer bytes;
  const std::uint64_t none = 0;
  // Four empty lists, then the count of the component list, whose two entries follow.
  bytes.write(none, none, none, none, std::uint64_t{2});
  bytes.write(Cell(1, 2, 3), 5u, true);
  // Has the same cell as the entry before it, so the later one wins and a single component
  // remains. The flag before the last number says that a fault is present.
  bytes.write(Cell(1, 2, 3), 1u, true, 700.0f, 300.0f, true, 3u);
  bytes.write(std::uint64_t{1}, 0u, Cell(4, 5, 6), 60.0f);
  auto runtime = value_of(binary::decode<VehicleSystemsRuntime>(bytes.bytes()));
  EXPECT_EQ(runtime.components.size(), 1);
  EXPECT_EQ(*runtime.find_component<Engine>({1, 2, 3}), (Engine{true, 700, 300, EngineFault::NoCooling}));
  EXPECT_THAT(runtime.electrical_diagnostics, testing::ElementsAre(Unpowered{{4, 5, 6}, 60}));
}

TEST(Restore, NeedsTheSameTopologyButNotTheSameAmounts) {
  Rig saved{designs::load("truck")};
  // Gives the saved state speeds and amounts that a fresh rig lacks; they must not count as a
  // difference.
  saved.tick(full_ahead, 10);
  const auto outcome_with = [&](VehicleGrid grid) {
    return outcome_of(validate_restore_topology(saved.runtime, Rig{std::move(grid)}.runtime));
  };
  EXPECT_EQ(outcome_with(saved.grid), "ok");
  EXPECT_EQ(outcome_with(truck_without({2, 0, 4})), "saved pipe topology differs from the installed packages");
  // Passes the blocks alone, so only the logic links are missing.
  EXPECT_EQ(outcome_with({saved.grid.blocks}), "saved logic topology differs from the installed packages");
  // Changes the saved state itself, so this case has to come last.
  saved.runtime.components.front().second = Battery{};
  EXPECT_EQ(outcome_with(saved.grid), "saved component topology differs from the installed packages");
}

}  // namespace
}  // namespace systems_tests
