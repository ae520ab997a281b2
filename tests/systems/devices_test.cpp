/*
 * Runs single devices and short chains of them on a Rig and checks what they publish, consume and
 * report. A test places blocks, links their logic ports by cell and port index, ticks with chosen
 * controls and then reads ports, component state or diagnostics. The seat feeds the controls into
 * the links: port 0 carries the throttle, 1 the steering and 2 the starter. Expected values are
 * worked out from the tick length dt, so a change to it shifts many of them.
 */
#include <gmock/gmock.h>

#include "rig.hpp"
#include "systems/quantities.hpp"
#include "systems/runtime/transmission.hpp"

namespace systems_tests {
namespace {

using testing::ElementsAre;

const Cell seat(0, 10, 0);
const Cell battery(0, 20, 0);
const Cell light(0, 30, 0);

/// Parts along x with a pipe on either side of each, and a seat and a battery to wire them to.
VehicleGrid line_of(std::initializer_list<std::string_view> names, std::vector<engine::parts::LogicLink> links) {
  VehicleGrid grid{{block("seat", seat), block("battery", battery), block("power_pipe", {-1, 0, 0})}, std::move(links)};
  // Each block starts one cell past the pipe before it, and cell_beyond finds the cell outside its
  // far side whatever its size. Neighbours therefore share one pipe, and the last block gets a
  // pipe of its own.
  for (Cell next; const std::string_view name : names) {
    const Cell pipe = grid.blocks.emplace_back(block(name, next)).cell_beyond({1, 0, 0});
    grid.blocks.push_back(block("power_pipe", pipe));
    next = pipe + Cell(1, 0, 0);
  }
  return grid;
}

TEST(ControlBlocks, PublishTheDriverAndTheWorld) {
  const Cell lever(1, 0, 0), toggle(2, 0, 0), gps(3, 0, 0), compass(4, 0, 0), rudder(5, 0, 0);
  Rig rig{{{block("seat", seat), block("steering_lever", lever), block("toggle_switch", toggle), block("gps", gps),
            block("compass", compass), block("rudder", rudder)},
           {{{lever, 0}, {rudder, 0}}}}};
  rig.samples = {{gps, {.position_m = {12.5f, NAN, -40}}}, {compass, {.heading_rad = 2}}};
  // The rudder limits the steering of -3 to -1, while the seat publishes it unchanged below. The
  // infinite throttle is published as 0.
  EXPECT_THAT(rig.tick({.throttle = INFINITY, .steering = -3, .brake = true}).surface_controls,
              ElementsAre(SurfaceControl{rudder, -1}));
  EXPECT_EQ(rig.number(seat, 0), 0);
  EXPECT_EQ(rig.number(seat, 1), -3);
  EXPECT_TRUE(rig.runtime.logic.flag(rig.runtime.logic.find({toggle, 0})));

  // Without samples the sensors keep their last readings. The NaN in the position was stored as 0,
  // so it never reaches the logic network.
  rig.samples.clear();
  rig.tick();
  EXPECT_EQ(glm::vec3(rig.number(gps, 0), rig.number(gps, 1), rig.number(gps, 2)), glm::vec3(12.5f, 0, -40));
  EXPECT_EQ(rig.number(compass, 0), 2);
}

TEST(LogicDevices, EachLinkBetweenThemIsATickOfDelay) {
  const Cell first(1, 0, 0), second(2, 0, 0), gate(3, 0, 0), toggle(4, 0, 0);
  Rig rig{{{block("seat", seat), block("numeric_logic", first), block("numeric_logic", second),
            block("boolean_logic", gate), block("toggle_switch", toggle)},
           {{{seat, 0}, {first, 0}},
            {{seat, 1}, {first, 1}},
            {{first, 2}, {second, 0}},
            {{seat, 2}, {gate, 0}},
            {{toggle, 0}, {gate, 1}}}}};
  const auto gate_is_on = [&] { return rig.runtime.logic.flag(rig.runtime.logic.find({gate, 2})); };
  rig.tick({.throttle = 3, .starter = true, .steering = 4});
  // The first block already adds 3 and 4, but its sum reaches the second only on the next tick.
  // The gate is off because the brake, which drives the toggle, is not set.
  EXPECT_EQ(rig.number(second, 2), 0);
  EXPECT_FALSE(gate_is_on());
  rig.tick({.throttle = unlimited, .starter = true, .steering = unlimited, .brake = true});
  // The 7 from the tick before arrives now, while the first block's new sum of two unlimited
  // inputs comes out as 0.
  EXPECT_EQ(rig.number(second, 2), 7);
  EXPECT_EQ(rig.number(first, 2), 0);
  EXPECT_TRUE(gate_is_on());
}

TEST(LogicDevices, APidControllerSumsItsTermsWithinItsLimits) {
  const Cell pid(1, 0, 0);
  Rig rig{{{block("seat", seat), block("pidcontroller", pid)},
           {{{seat, 0}, {pid, 0}}, {{seat, 1}, {pid, 1}}},
           {{pid, {{"integral_gain_per_s", 2}, {"derivative_gain_s", 0.5f}, {"output_maximum", 100}}}}}};
  rig.tick({.throttle = 10});
  // The error of 10 lasts 0.02 s, so the integral is 0.2. No derivative is added on the first
  // tick, as there is no earlier error to compare with.
  EXPECT_FLOAT_EQ(rig.number(pid, 2), 10 + 2 * 0.2f);
  rig.tick({.throttle = 12, .steering = 1});
  // The error is now 12 - 1 = 11, which brings the integral to 0.2 + 0.22 = 0.42. It rose by 1
  // within 0.02 s, a slope of 50.
  EXPECT_FLOAT_EQ(rig.number(pid, 2), 11 + 2 * 0.42f + 0.5f * 50);
  rig.tick({.throttle = 500}, 2);
  EXPECT_EQ(rig.number(pid, 2), 100);
  rig.tick({.throttle = unlimited, .steering = -unlimited});
  // Extreme inputs must leave finite state behind, since the next tick builds on it.
  EXPECT_EQ(rig.at<PidController>(pid), (PidController{1, 0, true}));
}

TEST(Power, CrossesAChainOfRelaysWithinTheTickInEitherOrder) {
  // The sign of the coordinates decides whether the relays sort along the chain or against it, so
  // a single sweep in block order could settle only one of the two.
  for (const int direction : {1, -1}) {
    VehicleGrid grid{{block("seat", seat), block("battery", battery), block("light", light)},
                     {{{seat, 0}, {light, 0}}}};
    engine::parts::LogicPortKey supply{battery, 0};
    for (int index = 1; index <= 20; ++index) {
      // Copies the coordinate, because a later emplace_back may move the blocks.
      const Cell relay = grid.blocks.emplace_back(block("electrical_relay", {direction * index, 0, 0})).coord;
      grid.logic_links.insert(grid.logic_links.end(), {{{seat, 2}, {relay, 0}}, {supply, {relay, 1}}});
      supply = {relay, 2};
    }
    grid.logic_links.push_back({supply, {light, 1}});

    Rig rig{grid};
    rig.tick(full_ahead);
    EXPECT_EQ(rig.at<ElectricalLoad>(light).intensity, 1);
    // The full 24 V and 400 A of the battery, 9600 W, arrive at the far end, and the source is
    // traced back through all twenty relays.
    EXPECT_EQ(rig.runtime.logic.electric(rig.runtime.logic.find({light, 1})), (EffortFlow{24, 400}));
    EXPECT_EQ(rig.runtime.electric_source({light, 1})->block_coord, battery);
    // The starter also closes the relays, so without it the chain is open and the light misses the
    // 30 W it wants at half throttle.
    rig.tick({.throttle = 0.5f});
    EXPECT_THAT(rig.runtime.electrical_diagnostics, ElementsAre(Unpowered{light, 30}));
  }
}

TEST(Power, LoadsShareWhatABatteryHasLeftAndABeaconFlashes) {
  Rig rig{{{block("seat", seat), block("battery", battery), block("beacon", light)},
           {{{seat, 0}, {light, 0}}, {{battery, 0}, {light, 1}}}}};
  int lit_ticks = 0;
  for (int tick = 0; tick < 100; ++tick) {
    rig.tick(full_ahead);
    lit_ticks += rig.at<ElectricalLoad>(light).intensity == 1;
  }
  // The 100 ticks cover 2 s, and the beacon is lit for half of its cycle.
  EXPECT_NEAR(lit_ticks, 50, 2);

  // Restarts the cycle in its lit part, so that the beacon takes its 90 W before the rest is
  // drawn.
  rig.at<ElectricalLoad>(light).time_s = 0;
  rig.tick(full_ahead);
  EXPECT_FLOAT_EQ(rig.runtime.consume_electric_power_w(light, 1, 1e6f, dt), 9600 - 90);
  EXPECT_NEAR(rig.runtime.available_electric_power_w(light, 1, dt), 0, 0.01);

  // Over one tick 0.45 J gives 22.5 W, half of the 45 W wanted at half throttle, so the intensity
  // falls from 0.5 to 0.25.
  rig.at<Battery>(battery).stored_j = 0.45f;
  rig.tick({.throttle = 0.5f});
  EXPECT_FLOAT_EQ(rig.at<ElectricalLoad>(light).intensity, 0.25f);
  EXPECT_THAT(rig.runtime.electrical_diagnostics, ElementsAre(PowerLimited{light, battery, 45, 22.5f}));
}

TEST(Power, ABeaconKeepsItsRhythmThroughADayOfRunning) {
  Rig rig{{{block("seat", seat), block("battery", battery), block("beacon", light)},
           {{{seat, 0}, {light, 0}}, {{battery, 0}, {light, 1}}}}};
  // Near 80,000 a float moves in steps of about 0.0078, so adding 0.02 would really add about
  // 0.0234. A clock that merely summed would then flash about 35 times instead of 30.
  for (const float clock_s : {0.0f, 20'000.0f, 80'000.0f}) {
    rig.at<ElectricalLoad>(light).time_s = clock_s;
    int flashes = 0;
    bool was_lit = false;
    for (int tick = 0; tick < 1'000; ++tick) {
      // Refilled on each tick so that a low charge can't dim the beacon and hide a flash.
      rig.at<Battery>(battery).stored_j = 1e6f;
      rig.tick(full_ahead);
      const bool lit = rig.at<ElectricalLoad>(light).intensity == 1;
      flashes += lit && !was_lit;
      was_lit = lit;
    }
    EXPECT_NEAR(flashes, 30, 1) << clock_s;
  }
}

TEST(Power, AGeneratorChargesABatteryThatStillLightsWhenItStops) {
  const Cell generator(0, 0, 0);
  VehicleGrid grid =
      line_of({"generator"}, {{{generator, 0}, {battery, 0}}, {{battery, 0}, {light, 1}}, {{seat, 0}, {light, 0}}});
  grid.blocks.push_back(block("light", light));
  Rig rig{grid};
  rig.at<Battery>(battery).stored_j = 1000;
  PipeNetworkRuntime& shaft = rig.pipes(generator, "mechanical input");
  // Stores 100 * 50 * 0.04 = 200 J, enough for two ticks at 5000 W. The first tick takes 100 J and
  // turns it into 4500 W of charging power.
  shaft.drive({100, 50}, 2 * dt);

  rig.tick();
  EXPECT_FLOAT_EQ(rig.at<Battery>(battery).charging_power_w, 4500);
  EXPECT_FLOAT_EQ(rig.at<Battery>(battery).stored_j, 1000 + 4500 * 0.92f * dt);
  EXPECT_FLOAT_EQ(shaft.stored_amount, 100);

  // The shaft runs dry during these ticks, so by the last one the battery gets no charge and
  // lights the lamp alone.
  rig.tick(full_ahead, 5);
  EXPECT_EQ(rig.at<Battery>(battery).charging_power_w, 0);
  EXPECT_EQ(rig.at<ElectricalLoad>(light).intensity, 1);
}

TEST(NetworkComponents, AShaftLineSettlesInOneTickAgainstTheOrderOfItsBlocks) {
  const Cell motor(0, 0, 0), clutch(-5, 1, 1), sensor(-7, 1, 1), propeller(-9, 0, 0);
  VehicleGrid grid =
      line_of({"electric_motor", "gearbox", "clutch", "torque_sensor"},
              {{{seat, 0}, {motor, 0}}, {{seat, 2}, {motor, 1}}, {{battery, 0}, {motor, 3}}, {{seat, 1}, {clutch, 0}}});
  grid.blocks.insert(grid.blocks.end(),
                     {block("power_pipe", {1, 1, 0}), block("power_pipe", {1, 1, 1}), block("propeller", {9, 0, 0})});
  // Mirrors the line along x, which makes the blocks sort from the propeller back to the motor.
  // Each stage must still see the output of the stage before it within one tick.
  for (auto& placed : grid.blocks) placed = {placed.coord * Cell(-1, 1, 1), placed.kind, 24};

  Rig rig{grid};
  const PropulsorDrive drive = rig.tick({.throttle = 0.5f, .starter = true, .steering = 0.5f}).propulsor_drives.at(0);
  // Follows the torque down the line: 60 becomes 180 at the gear ratio of 3, 172.8 after the 0.96,
  // 86.4 with the clutch half engaged and 83.808 after the 0.97. The ratio also divides the speed,
  // from 90 to 30 rad/s.
  const float torque_nm = 60 * 3 * 0.96f * 0.5f * 0.97f;
  EXPECT_EQ(drive.block_coord, propeller);
  EXPECT_EQ(drive.angular_speed_rad_s, 30);
  EXPECT_NEAR(drive.shaft_power_w, torque_nm * 30, 0.01);
  EXPECT_NEAR(rig.number(sensor, 1), torque_nm, 0.001);
  EXPECT_FLOAT_EQ(rig.number(sensor, 0), 30 / tau<float>);
}

TEST(NetworkComponents, TransmissionsKeepToTheirRatings) {
  // An engagement of 2 counts as 1. The torque is first held to -1200 and then halved by the
  // efficiency, which gives -600.
  EXPECT_EQ(clutch_transmission({-5000, 10}, 2, {0.5f, 1200}).output, (EffortFlow{-600, 10}));
  EXPECT_EQ(gearbox_transmission({100, 10}, -2, {1, 150}).output, (EffortFlow{-150, -5}));
  // A ratio of 0 can't divide the speed, so a floor applies: 10 / 0.0001 gives 100,000.
  EXPECT_FLOAT_EQ(gearbox_transmission({100, 10}, 0, {1, 150}).output.flow, 100'000);
  EXPECT_EQ(gearbox_transmission({100, 10}, NAN, {1, 150}).output_power_w, 0);
}

TEST(NetworkComponents, APumpShortOfPowerKeepsItsPressureAndMovesLess) {
  const Cell pump(3, 0, 0);
  Rig rig{line_of({"fuel_tank", "fluid_pump"}, {{{seat, 0}, {pump, 0}}, {{battery, 0}, {pump, 1}}})};
  // Leaves 1000 W for one tick against the 2000 W the pump wants. It moves half its volume, 0.005
  // * 0.02, but at the full pressure rise.
  rig.at<Battery>(battery).stored_j = 1000 * dt;
  rig.tick({.throttle = 0.5f});
  const PipeNetworkRuntime& outlet = rig.pipes(pump, "fluid out");
  EXPECT_FLOAT_EQ(outlet.stored_amount, 0.005f * dt);
  EXPECT_EQ(outlet.state->effort_flow.effort, 220'000 + 150'000);
  EXPECT_NEAR(rig.at<Battery>(battery).stored_j, 0, 1e-4);
  EXPECT_THAT(rig.runtime.electrical_diagnostics, ElementsAre(PowerLimited{pump, battery, 2000, 1000}));
}

TEST(NetworkComponents, AValveFlowsTowardTheLowerPressure) {
  const Cell valve(0, 0, 0);
  Rig rig{line_of({"fluid_valve"}, {{{seat, 0}, {valve, 0}}})};
  // Only side b is filled, so the flow has to run from b to a. Half throttle opens the valve
  // halfway and passes half of the 25,000 excess pressure.
  rig.pipes(valve, "fluid b").offer(pure_content(Substance::Oil), {101'325 + 25'000, 0}, 0.01f);
  rig.tick();
  EXPECT_FALSE(rig.pipes(valve, "fluid a").state);
  rig.tick({.throttle = 0.5f});
  EXPECT_EQ(rig.pipes(valve, "fluid a").state->effort_flow, (EffortFlow{101'325 + 12'500, 0.005f}));
}

}  // namespace
}  // namespace systems_tests
