/*
 * Checks how a grid becomes pipe and logic networks, and how those networks then move content and
 * values. The first tests derive whole systems from blocks and inspect the networks and
 * diagnostics. The later ones build a LogicNetwork or PipeNetworkRuntime by hand, so that
 * capacities, links and amounts can be traced without any devices around them.
 */
#include <gmock/gmock.h>

#include "kit/results.hpp"
#include "rig.hpp"
#include "support/json.hpp"

namespace systems_tests {
namespace {

using kit::outcome_of;
using kit::value_of;
using testing::ElementsAre;
using testing::StartsWith;

TEST(Topology, PipesJoinByFacesAndPortsOpenAtTheMiddleOfTheirs) {
  // The blocks are listed out of order on purpose, as networks and cells must come out sorted. The
  // pipes at (3, 0, 0) and (3, 1, 1) touch only along an edge and stay apart, while the two kinds
  // of pipe side by side join.
  const VehicleSystems systems =
      VehicleSystems::derive({{block("power_pipe", {4, 1, 1}), block("fluid_pipe", {3, 1, 1}),
                               block("fluid_pipe", {3, 0, 0}), block("engine", {0, 0, 0}), block("wheel", {4, 0, 1})}});
  ASSERT_EQ(systems.pipe_networks.size(), 2);
  EXPECT_THAT(systems.pipe_networks[0].cells, ElementsAre(Cell(3, 0, 0)));
  // This pipe lies beside the engine but away from the middle of a port's face, so nothing opens
  // into it.
  EXPECT_THAT(systems.pipe_networks[0].ports, ElementsAre());
  const PipeNetwork& second = systems.pipe_networks[1];
  EXPECT_EQ(second.index, 1);
  EXPECT_THAT(second.cells, ElementsAre(Cell(3, 1, 1), Cell(4, 1, 1)));
  ASSERT_EQ(second.ports.size(), 2);
  EXPECT_EQ(second.ports[0].name, "coolant in");
  EXPECT_EQ(second.ports[1].name, "mechanical input");
}

TEST(Topology, ReportsFlawsInTheOrderOfTheirText) {
  const Cell seat(0, 0, 0), light(1, 0, 0), battery(0, 5, 0);
  const VehicleSystems systems = VehicleSystems::derive(
      {{block("seat", seat), block("light", light), block("battery", battery), block("wheel", {2, 0, 0}),
        block("wheel", {10, 0, 0})},
       {{{battery, 0}, {light, 0}}, {{seat, 0}, {battery, 0}}, {{seat, 0}, {light, 0}}, {{seat, 0}, {light, 0}}}});
  std::vector<std::string> texts;
  for (const SystemDiagnostic& diagnostic : systems.diagnostics) texts.push_back(describe(diagnostic));
  // The order is that of the text, so block 10 comes before block 2.
  EXPECT_THAT(texts, ElementsAre(StartsWith("InvalidLogicDirection { from: LogicPortKey { block_coord: [0, 0, 0]"),
                                 StartsWith("LogicTypeMismatch { from: LogicPortKey { block_coord: [0, 5, 0]"),
                                 R"(PortWithoutPipe { block: [10, 0, 0], port: "mechanical input" })",
                                 R"(PortWithoutPipe { block: [2, 0, 0], port: "mechanical input" })"));
  EXPECT_EQ(systems.logic_network.links().size(), 1);
}

TEST(LogicNetwork, AValueCrossesOneLinkAndTheGreatestDriverWins) {
  const auto key = [](int x) { return engine::parts::LogicPortKey{{x, 0, 0}, 0}; };
  std::vector<engine::parts::LogicPort> ports;
  for (int x = 0; x < 4; ++x) {
    ports.push_back({.key = key(x),
                     .kind = engine::parts::LogicType::Electric,
                     .direction = engine::parts::LogicDirection::Bidirectional});
  }
  LogicNetwork logic(ports);
  // A true result would be a complaint about the link. Port 1 has two drivers and feeds port 2.
  for (const auto& [from, to] : {std::pair(3, 1), {0, 1}, {1, 2}}) EXPECT_FALSE(logic.connect(key(from), key(to)));
  const auto volts_at = [&](int x) { return logic.electric(logic.find(key(x))).effort; };

  logic.publish(logic.find(key(0)), Electric{{12, 1}});
  // A number does not fit an electric port and is ignored, so only port 0 and then port 1 hold a
  // value.
  logic.publish(logic.find(key(3)), Number{5});
  logic.propagate();
  EXPECT_EQ(json::write(logic.values()[1].second), R"({"Electric":{"effort":12.0,"flow":1.0}})");
  EXPECT_EQ(logic.values().size(), 2);

  logic.publish(logic.find(key(3)), Electric{{24, 1}});
  logic.propagate();
  // Port 1 takes the greater of 12 and 24, while port 2 still receives what port 1 held before
  // this step.
  EXPECT_EQ(volts_at(1), 24);
  EXPECT_EQ(volts_at(2), 12);
}

TransportState offered(Substance substance, float temperature_k = 300, EffortFlow effort_flow = {1, 1}) {
  return TransportState::of({.composition = {{substance, 1}}, .temperature_k = temperature_k}, effort_flow).value();
}

TEST(PipeNetwork, TakesWhatFitsAndWhatEveryPortAccepts) {
  // Four cells hold 0.04 m³ in all. The first port lists no substances and so accepts any, which
  // leaves the picky one to refuse the air.
  PipeNetworkRuntime pipes(
      {.index = 7,
       .cells = {4, Cell()},
       .ports = {{.name = "any"},
                 {.block = {1, 2, 3}, .name = "picky", .accepted = {Substance::Diesel, Substance::MechanicalPower}}}});
  EXPECT_EQ(outcome_of(pipes.inject(offered(Substance::Air), 1)),
            R"(IncompatibleContent { network: 7, block: [1, 2, 3], port: "picky" })");
  EXPECT_EQ(value_of(pipes.inject(offered(Substance::Diesel), NAN)), 0);
  EXPECT_EQ(value_of(pipes.inject(offered(Substance::Diesel, 280), 0.03f)), 0.03f);
  // Only 0.01 of the 1 offered still fits. The mix is weighted by volume: (0.03 * 280 + 0.01 *
  // 300) / 0.04 = 285.
  EXPECT_FLOAT_EQ(value_of(pipes.inject(offered(Substance::Diesel, 300, {5, 6}), 1)), 0.01f);
  EXPECT_FLOAT_EQ(pipes.state->content.temperature_k, 285);
  EXPECT_EQ(value_of(pipes.inject(offered(Substance::Diesel), 1)), 0);
  // The offer that found no room did not change the pressure and flow either.
  EXPECT_EQ(pipes.state->effort_flow, (EffortFlow{5, 6}));

  // The picky port would accept this, but the network still holds diesel. As no port is to blame,
  // the error names the network itself.
  EXPECT_EQ(outcome_of(pipes.inject(offered(Substance::MechanicalPower), 15)),
            R"(IncompatibleContent { network: 7, block: [0, 0, 0], port: "network" })");
  EXPECT_FLOAT_EQ(pipes.consume_with_state(1)->amount, 0.04f);
  EXPECT_EQ(value_of(pipes.inject(offered(Substance::MechanicalPower), 15)), 15);
  // The 15 J spread over 0.02 s give 750 W, less than the 1000 W asked for, and an emptied network
  // drops its state.
  EXPECT_EQ(pipes.consume_power_for_tick(1000, dt), 750);
  EXPECT_FALSE(pipes.state);
}

TEST(PipeNetwork, RoundingNeverOverfillsAShaft) {
  PipeNetworkRuntime shaft(PipeNetwork{});
  // Floats near a million lie 0.0625 apart. With 0.09375 stored, the free room rounds to
  // 1,000,000, and adding that back rounds to 1,000,000.125, above the capacity. The sum therefore
  // needs a limit of its own.
  shaft.energy_capacity_j = 1'000'000.0625f;
  shaft.drive({1, 0.09375f}, 1);
  shaft.drive({1, 2e6f}, 1);
  EXPECT_EQ(shaft.stored_amount, shaft.energy_capacity_j);
}

TEST(PipeNetwork, ATransferReportsTheShareThatMoved) {
  PipeNetworkRuntime from(PipeNetwork{}), to(PipeNetwork{});
  value_of(from.inject(offered(Substance::Oil), 0.005f));
  // A flow of 1 over 0.02 s asks for 0.02 and the source holds 0.005, so a quarter moves and the
  // target's flow is scaled to match.
  EXPECT_EQ(transfer_matter(from, to, {9, 1}, dt), 0.25f);
  EXPECT_EQ(to.state->effort_flow, (EffortFlow{9, 0.25f}));
  EXPECT_FALSE(from.state);
}

}  // namespace
}  // namespace systems_tests
