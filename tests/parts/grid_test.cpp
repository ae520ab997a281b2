/*
 * Pins down how vehicle grids and the blueprints around them behave, from the numbering of
 * rotations up to whole designs. Most tests build a small grid from designs::block, which takes a
 * name, a coordinate in cells and a rotation, then ask one question of it and compare the answer
 * or the error text. Coordinates count cells, whereas the engineering summary is in metres, at 0.5
 * m a cell. A block is known by its own coordinate even when it covers several cells, which
 * matters for settings and links.
 */
#include "parts/grid.hpp"

#include <gmock/gmock.h>

#include "designs/designs.hpp"
#include "kit/results.hpp"
#include "parts/blueprint.hpp"
#include "parts/ports.hpp"
#include "support/json.hpp"

namespace {

using namespace engine::parts;
using designs::block;
using kit::outcome_of;
using kit::value_of;
using testing::ElementsAre;
using testing::StartsWith;

// The largest coordinate, where a block reaching one cell further along an axis would overflow.
constexpr std::int32_t last_coordinate = std::numeric_limits<std::int32_t>::max();

TEST(Orientation, KeepsTheOrderThatDesignsRelyOn) {
  // With 1, 2 and 3 as input, the result shows where each axis went and with which sign. Rotation
  // 24 flips x alone, which no turn can do, so mirrored bases are among the numbers. 48 acts like
  // 0, and even 255 yields a basis, though blueprints refuse numbers from 48 on.
  const std::pair<std::uint8_t, Cell> images_of_1_2_3[] = {
      {0, {1, 2, 3}},    {1, {-3, 2, 1}},   {4, {1, -3, 2}},    {5, {-2, 1, 3}}, {9, {-2, -1, -3}},
      {13, {-3, 1, -2}}, {18, {3, -1, -2}}, {20, {2, 1, -3}},   {23, {2, 3, 1}}, {24, {-1, 2, 3}},
      {47, {-2, 3, 1}},  {48, {1, 2, 3}},   {255, {-3, -2, -1}}};
  // The unary plus makes the rotation print as a number, as a std::uint8_t would stream as a
  // character.
  for (const auto& [rotation, image] : images_of_1_2_3)
    EXPECT_EQ(rotation_basis(rotation) * Cell(1, 2, 3), image) << +rotation;
}

TEST(PlacedBlock, TurnsItsFootprintAndItsPortsTogether) {
  const PlacedBlock radiator = block("radiator", {0, 0, 0}, 1);
  EXPECT_THAT(radiator.occupied_cells(), ElementsAre(Cell(0, 0, 0), Cell(0, 1, 0), Cell(0, 0, 1), Cell(0, 1, 1)));
  // Rotation 1 sends x to z and z to -x, so a box of 2 by 2 by 1 cells becomes 1 by 2 by 2, and a
  // port on the +x face ends up on +z.
  EXPECT_EQ(radiator.dimensions_cells(), Cell(1, 2, 2));
  const TransportPort outlet = value_of(transport_ports(radiator.kind, radiator.coord, radiator.rotation))[1];
  EXPECT_EQ(outlet.face, Face::PosZ);
  EXPECT_EQ(outlet.location, glm::vec3(0, 0, 1));

  // The engine fills x 0 to 2 and y and z 0 to 1. The middle of two cells is taken as the upper
  // one, so beyond the +x face lies (3, 1, 1). boundary_cell stops at the last cell inside the box
  // instead of the first outside.
  EXPECT_EQ(block("engine", {0, 0, 0}).cell_beyond({1, 0, 0}), Cell(3, 1, 1));
  EXPECT_EQ(block("engine", {0, 0, 0}).boundary_cell({0, -1, 0}), Cell(1, 0, 1));
  // The battery is two cells long towards +x, so the second would lie past the largest coordinate.
  // Rotation 2 turns it away from that edge, and it fits.
  EXPECT_FALSE(block("battery", {last_coordinate, 0, 0}).footprint());
  EXPECT_TRUE(block("battery", {last_coordinate, 0, 0}, 2).footprint());
}

TEST(Grid, HoldsTogetherByFacesAndNeverByReservoirs) {
  const auto row = [](std::initializer_list<std::string_view> names) {
    VehicleGrid grid;
    // Parts are set one cell apart along x, which suits parts that are one cell wide.
    for (int x = 0; const std::string_view name : names) grid.blocks.push_back(block(name, {x++, 0, 0}));
    return grid;
  };
  EXPECT_TRUE(row({}).is_connected());
  EXPECT_TRUE(row({"structural", "reservoir_volume", "reservoir_volume"}).is_connected());
  // An empty grid counts as connected, but reservoirs alone do not: they may hang on structure,
  // even in a chain, without ever standing in for it.
  EXPECT_FALSE(row({"reservoir_volume"}).is_connected());
  EXPECT_FALSE(row({"structural", "reservoir_volume", "structural"}).is_connected());
  EXPECT_FALSE(row({"structural", "hinge", "reservoir_volume"}).is_connected());
  // These two share only an edge, and blocks join by faces.
  EXPECT_FALSE(VehicleGrid({block("structural", {0, 0, 0}), block("structural", {1, 1, 0})}).is_connected());
  // The distance between these blocks does not fit in 32 bits, and the check must still give an
  // answer.
  EXPECT_FALSE(
      VehicleGrid({block("seat", Cell(-last_coordinate)), block("gps", Cell(last_coordinate))}).is_connected());

  // Too wide a box for the dense index.
  VehicleGrid stairs;
  // The size is read after the block is added, so the steps go along y, z, x in turn and each
  // block shares a face with the one before. The loop stops at x = 70 after 210 blocks.
  for (Cell cell; cell.x < 70; ++cell[stairs.blocks.size() % 3]) stairs.blocks.push_back(block("structural", cell));
  EXPECT_TRUE(stairs.is_connected());
  // The stairs are a single path, so losing any block from the middle cuts them in two.
  stairs.blocks.erase(stairs.blocks.begin() + 100);
  EXPECT_FALSE(stairs.is_connected());
}

TEST(Grid, AParameterIsTheSettingThenTheDefaultThenTheFixedValue) {
  const VehicleGrid grid{.blocks = {block("fluid_pump", {0, 0, 0})},
                         .part_configurations = {{{1, 0, 0}, {{"efficiency", 0.1f}}},
                                                 {{0, 0, 0}, {{"maximum_flow_m3_s", 0.5f}}},
                                                 {{0, 0, 0}, {{"maximum_pressure_rise_pa", 1.0f}}}}};
  // The pump also covers cell (1, 0, 0), so the query finds the block there and then the setting
  // kept under its own coordinate.
  EXPECT_EQ(grid.part_parameter({1, 0, 0}, "maximum_flow_m3_s"), 0.5f);
  // Only the first entry for a block is consulted; the 1.0 in the second is passed over and the
  // default holds.
  EXPECT_EQ(grid.part_parameter({1, 0, 0}, "maximum_pressure_rise_pa"), 300'000.0f);
  // The 0.1 is filed under a covered cell, not under the block's coordinate, and has no effect.
  EXPECT_EQ(grid.part_parameter({1, 0, 0}, "efficiency"), 0.75f);
  EXPECT_EQ(grid.part_parameter({2, 0, 0}, "efficiency"), std::nullopt);
}

TEST(Grid, SumsUpMassInertiaBoundsAndCost) {
  const VehicleGrid grid{{block("structural", {0, 0, 0}), block("fluid_pipe", {3, 0, 0})}};
  const EngineeringSummary summary = grid.engineering_summary();
  // The structural block weighs 4 kg and the pipe 2 kg. The pipe sits at x = 3 * 0.5 = 1.5 m, so
  // the centre of mass lies at 2 * 1.5 / 6 = 0.5 m.
  EXPECT_EQ(summary.mass_kg, 6);
  EXPECT_EQ(summary.center_of_mass, glm::vec3(0.5f, 0, 0));
  // Each cube adds mass * 0.5² / 6 about its own centre, together 6 * 0.25 / 6 = 0.25. About z,
  // the offsets of 0.5 m and 1 m from the centre of mass add 4 * 0.25 and 2 * 1.
  EXPECT_FLOAT_EQ(summary.inertia_diagonal.x, 0.25f);
  EXPECT_FLOAT_EQ(summary.inertia_diagonal.z, 0.25f + 4 * 0.25f + 2 * 1.0f);
  EXPECT_EQ(summary.bounds_min, glm::vec3(-0.25f));
  EXPECT_EQ(summary.bounds_max, glm::vec3(1.75f, 0.25f, 0.25f));
  EXPECT_EQ(summary.pipe_count, 1);
  EXPECT_EQ(design_cost_credits(grid), 4);
}

TEST(Grid, JsonKeepsUnknownPartsAndWildRotations) {
  const auto grid = value_of(json::read<VehicleGrid>(R"({"revision":7,"logic_links":[[[[0,1,0],2],[[1,1,0],0]]],
      "blocks":[{"kind":"Gone Part","rotation":200,"coord":[1,-2,3],"paint":1}]})"));
  // Links given as plain arrays come back as objects with keys, and the keys appear in a fixed
  // order. The unknown paint is dropped and the missing settings become an empty list, but the
  // part name and rotation 200 survive as they were.
  EXPECT_EQ(json::write(grid), R"({"blocks":[{"coord":[1,-2,3],"kind":"Gone Part","rotation":200}],"logic_links":[)"
                               R"({"from":{"block_coord":[0,1,0],"index":2},"to":{"block_coord":[1,1,0],"index":0}}],)"
                               R"("part_configurations":[],"revision":7})");
}

TEST(Grid, BlocksOnOneCellSortByIdAndThenByRotation) {
  // The coordinate decides first, then the id, then the rotation: gps with rotation 40 comes
  // before wheel with rotation 3.
  const std::vector sorted{block("wing", {-1, 5, 5}), block("gps", {}, 40), block("wheel", {}, 3),
                           block("wheel", {}, 17), block("wheel_large", {})};
  VehicleGrid grid{{sorted.rbegin(), sorted.rend()}};
  canonicalize_grid(grid);
  EXPECT_EQ(grid.blocks, sorted);
}

TEST(Blueprint, ReadsBackWhatItWritesWhateverTheOrderOfTheDesign) {
  VehicleGrid shuffled = designs::load("truck");
  std::ranges::reverse(shuffled.blocks);
  std::ranges::reverse(shuffled.logic_links);
  shuffled.revision = 17;
  const VehicleBlueprint blueprint(" Truck ", shuffled);
  // The constructor has restored the order of blocks and links, so the grid equals the design as
  // loaded.
  EXPECT_EQ(blueprint.grid, designs::load("truck"));
  EXPECT_EQ(value_of(VehicleBlueprint::from_json(value_of(blueprint.to_json_pretty()))), blueprint);

  // An ideographic space and a tab count as blank, so trimming is not limited to ASCII.
  EXPECT_EQ(outcome_of(VehicleBlueprint("\u3000\t", shuffled).to_json_pretty()), "blueprint name is empty");
  // The empty name in this text is wrong too, but the version is judged first.
  EXPECT_EQ(outcome_of(VehicleBlueprint::from_json(R"([2,"",[[],[],[]]])")),
            "unsupported blueprint version 2 (expected 1)");
  EXPECT_THAT(outcome_of(VehicleBlueprint::from_json(R"([1,"x",{"revision":0}])")),
              StartsWith("unknown field `revision`"));
}

TEST(Blueprint, NamesTheFirstRuleBroken) {
  const Cell origin;
  const std::vector gearbox{block("gearbox", origin)};
  // The grid's members are blocks, links and settings, in that order. Cells may reach 31: the
  // battery at x = 30 ends there and passes, while at 31 its second cell is 32. The bounds of a
  // setting are inclusive, so -20 is accepted, and NaN counts as outside.
  const std::pair<VehicleGrid, std::string_view> cases[] = {
      {{}, "blueprint contains no parts"},
      {{{block("gps", {40, 0, 0}, 48)}}, "blueprint block [40, 0, 0] has non-canonical orientation 48"},
      {{{block("battery", {last_coordinate, 0, 0})}},
       "blueprint block [2147483647, 0, 0] footprint overflows grid coordinates"},
      {{{block("battery", {30, -31, 0})}}, "ok"},
      {{{block("battery", {31, 0, 0})}}, "blueprint cell [32, 0, 0] exceeds the global grid"},
      {{{block("battery", origin), block("gps", {1, 0, 0})}}, "blueprint has overlapping cell [1, 0, 0]"},
      {{{block("gps", origin), block("gps", {2, 0, 0})}},
       "blueprint is disconnected or uses reservoir volume as a structural bridge"},
      {{gearbox, {}, {{origin}, {origin}}}, "blueprint configures block [0, 0, 0] more than once"},
      {{gearbox, {}, {{{1, 0, 0}}}}, "blueprint configures missing block [1, 0, 0]"},
      {{gearbox, {}, {{origin, {{"efficiency", 1}}}}}, "core:gearbox has no configurable parameter efficiency"},
      {{gearbox, {}, {{origin, {{"reduction_ratio", -20}}}}}, "ok"},
      {{gearbox, {}, {{origin, {{"reduction_ratio", NAN}}}}},
       "core:gearbox parameter reduction_ratio is outside [-20, 20]"},
      {{gearbox, {{{origin, 1}, {origin, 2}}}},
       "blueprint has invalid logic link: no block at [0, 0, 0] has a port 1 for it to start from"},
  };
  for (const auto& [grid, message] : cases) EXPECT_EQ(outcome_of(VehicleBlueprint("x", grid).validate()), message);
}

TEST(Grid, LinksJoinMatchingPortsAndDriveEachOnce) {
  const Cell seat(0, 0, 0), motor(1, 0, 0), battery(2, 0, 0);
  // A link names a block by its own coordinate: the battery covers (3, 0, 0) as well, yet no port
  // is found there. The link from the motor to seat port 2 is wrong in both signal and direction,
  // and the signal is reported first. An input may be the end of only one link.
  const std::pair<std::vector<LogicLink>, std::string> cases[] = {
      {{{{seat, 0}, {motor, 0}}, {{battery, 0}, {motor, 3}}}, "ok"},
      {{{{seat, 0}, {{3, 0, 0}, 0}}}, "no block at [3, 0, 0] has a port 0 for it to end at"},
      {{{{motor, 0}, {seat, 2}}},
       "it joins port 0 at [1, 0, 0], which carries a number, to port 2 at [0, 0, 0], which carries an on/off signal"},
      {{{{motor, 0}, {seat, 0}}},
       "it runs from port 0 at [1, 0, 0] to port 0 at [0, 0, 0], against the way that their signals go"},
      {{{{battery, 0}, {battery, 0}}},
       "it runs from port 0 at [2, 0, 0] to port 0 at [2, 0, 0], against the way that their signals go"},
      {{{{seat, 0}, {motor, 0}}, {{seat, 1}, {motor, 0}}}, "port 0 at [1, 0, 0] is already the end of another link"},
  };
  for (const auto& [links, message] : cases) {
    const VehicleGrid grid{{block("seat", seat), block("electric_motor", motor), block("battery", battery)}, links};
    EXPECT_EQ(outcome_of(grid.validate_logic_links()), message);
  }
}

}  // namespace
