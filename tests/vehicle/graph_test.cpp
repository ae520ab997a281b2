/*
 * Checks what is derived from a list of placed blocks: bodies split at joints, constraints,
 * reservoirs with their interfaces, sealed air, and diagnostics for parts that hang loose. The
 * small helpers edit block lists, so that a case can change one cell of a larger design. The last
 * case spawns a simulation and checks that collision shapes lie where the blocks were placed.
 */
#include <gmock/gmock.h>

#include "vehicle_fixtures/proving_ground.hpp"

namespace engine::vehicle {
namespace {

using designs::block;
using fixtures::solid_box;
using testing::ElementsAre;
using Blocks = std::vector<parts::PlacedBlock>;
using Problem = AssemblyDiagnostic::Problem;

VehicleAssemblyGraph derive(Blocks blocks) { return VehicleAssemblyGraph::derive({.blocks = std::move(blocks)}); }

Blocks without(Blocks blocks, const Cell& cell) {
  std::erase_if(blocks, [&](const parts::PlacedBlock& placed) { return placed.coord == cell; });
  return blocks;
}

Blocks with(Blocks blocks, const parts::PlacedBlock& placed) {
  // Clears the cell first, so that two blocks never share a coordinate.
  blocks = without(std::move(blocks), placed.coord);
  blocks.push_back(placed);
  return blocks;
}

TEST(AssemblyGraph, SplitsBodiesAtJointsAndSharesTheirMass) {
  // The blocks are listed from high x to low, yet the bodies come out from low x to high: -1 and
  // 0, then 2, then 4. The joints at 1 and 3 belong to no body and hand half of their mass to each
  // side.
  const VehicleAssemblyGraph graph = VehicleAssemblyGraph::derive(
      {.blocks = {block("structural", {4, 0, 0}), block("spring", {3, 0, 0}, 2), block("structural", {2, 0, 0}),
                  block("hinge", {1, 0, 0}), block("reservoir_volume", {0, 0, 0}), block("structural", {-1, 0, 0})},
       .part_configurations = {{{1, 0, 0}, {{"minimum_angle_rad", 1.0f}, {"maximum_angle_rad", -0.5f}}},
                               {{3, 0, 0}, {{"stiffness_n_m", -5.0f}, {"rest_length_m", infinity<float>}}}}});
  ASSERT_TRUE(graph.diagnostics.empty());
  ASSERT_EQ(graph.clusters.size(), 3u);
  EXPECT_THAT(graph.clusters[0].blocks, ElementsAre(Cell(-1, 0, 0), Cell(0, 0, 0)));
  EXPECT_EQ(graph.clusters[1].attached_mass[0].mass_kg, 0.5f * block("hinge", {}).kind.definition().mass_kg);
  EXPECT_EQ(graph.body_at({1, 0, 0}), std::nullopt);

  const Revolute hinge = std::get<Revolute>(graph.constraint_at({1, 0, 0})->kind);
  // Limits given in the wrong order are swapped.
  EXPECT_EQ(std::pair(hinge.minimum_angle_rad, hinge.maximum_angle_rad), std::pair(-0.5f, 1.0f));
  const AssemblyConstraint& spring = *graph.constraint_at({3, 0, 0});
  // The spring's orientation turns it about, so its first body is the one at x = 4, anchored at 4
  // * 0.5 = 2 m.
  EXPECT_EQ(std::pair(spring.body_a, spring.anchor_a), std::pair(2u, glm::vec3(2, 0, 0)));
  EXPECT_EQ(std::get<Spring>(spring.kind).stiffness_n_m, 0.0f);
  // The infinite length is replaced by 1 m, which is the distance between the cells at 2 and 4.
  EXPECT_EQ(std::get<Spring>(spring.kind).rest_length_m, 1.0f);
}

TEST(AssemblyGraph, ReportsWhatHangsLoose) {
  // The order of the problems counts too, with the reservoir before the joint. In the fourth case
  // the blocks to the left and right of the connector are also joined by the row above it, so both
  // its ends are on one body.
  const std::pair<Blocks, std::vector<Problem>> cases[] = {
      {{}, {}},
      {{block("hinge", {0, 0, 0}), block("reservoir_volume", {1, 0, 0})},
       {Problem::UnattachedReservoirCell, Problem::JointWithoutFirstBody}},
      {{block("structural", {0, 0, 0}), block("slider", {1, 0, 0})}, {Problem::JointWithoutSecondBody}},
      {with(solid_box({0, 0, 0}, {2, 1, 0}), block("connector", {1, 0, 0})), {Problem::JointWithinOneBody}},
      {{block("reservoir_volume", {1, 0, 0}), block("reservoir_port", {0, 0, 0})},
       {Problem::UnattachedReservoirInterface}},
  };
  for (const auto& [blocks, expected] : cases) {
    std::vector<Problem> found;
    for (const AssemblyDiagnostic& diagnostic : derive(blocks).diagnostics) found.push_back(diagnostic.problem);
    EXPECT_EQ(found, expected);
  }
}

TEST(AssemblyGraph, FindsTheWaysIntoEachReservoir) {
  using enum ReservoirInterfaceKind;
  const VehicleAssemblyGraph graph = derive({block("reservoir_port", {2, 0, 0}), block("reservoir_volume", {1, 0, 0}),
                                             block("reservoir_volume", {0, 0, 0}), block("reservoir_volume", {0, 1, 0}),
                                             block("bulk_hopper", {1, 1, 0}, 5), block("reservoir_volume", {2, 1, 0})});
  ASSERT_EQ(graph.reservoirs.size(), 2u);
  // Three cells of 0.12 m³ are joined face to face. The one at (2, 1, 0) touches them only along
  // an edge and makes a reservoir of its own.
  EXPECT_FLOAT_EQ(graph.reservoirs[0].capacity_m3, 0.36f);
  // Only (0, 1, 0) has an open top, as the other two cells lie under a reservoir cell and the
  // hopper.
  EXPECT_THAT(graph.reservoirs[0].interfaces,
              ElementsAre(ReservoirInterface{{2, 0, 0}, FluidPort}, ReservoirInterface{{1, 1, 0}, BulkHopper},
                          ReservoirInterface{{0, 1, 0}, OpenTop}));
  EXPECT_EQ(graph.reservoirs[0].body, 0u) << "the hopper touches it twice and the port once";
  EXPECT_EQ(graph.reservoirs[1].body, 0u) << "a tie goes to the lower body";
}

TEST(AssemblyGraph, CountsOnlySealedAir) {
  // The box has 6 * 3 * 3 = 54 cells. Taking out three leaves 51 solid ones around a room of one
  // cell and another of two.
  const Blocks two_rooms = without(without(without(solid_box({0, 0, 0}, {5, 2, 2}), {1, 1, 1}), {3, 1, 1}), {4, 1, 1});
  const BuoyancyDefinition sealed = derive(two_rooms).buoyancy;
  ASSERT_EQ(sealed.sealed_compartments, 2u);
  // A room of one cell is closed in by one hull cell on each of its six faces.
  EXPECT_EQ(sealed.compartments[0].hull_cells.size(), 6u);
  EXPECT_EQ(sealed.compartments[1].volume_m3, 0.25f);
  EXPECT_EQ(sealed.solid_displacement_m3, 51 * 0.125f);
  EXPECT_EQ(sealed.samples.back().compartment_id, 1u);

  EXPECT_EQ(derive(with(two_rooms, block("fluid_pipe", {0, 1, 1}))).buoyancy.enclosed_air_m3, 0.25f) << "a leak";
  // The number is the same as for the leak but comes about otherwise: the small room keeps its
  // 0.125 m³, and the pipe leaves one cell of 0.125 m³ in the large one.
  EXPECT_EQ(derive(with(two_rooms, block("fluid_pipe", {4, 1, 1}))).buoyancy.enclosed_air_m3, 0.25f) << "a part inside";
  EXPECT_EQ(derive(with(two_rooms, block("structural", {1 << 30, 9, 9}))).buoyancy.sealed_compartments, 0u)
      << "too vast";
}

TEST(Simulation, PlacesShapesWhereThePartsAre) {
  fixtures::Simulation vehicle = fixtures::spawn({block("battery", {0, 0, 0}, 25), block("hinge", {1, 0, 0}),
                                                  block("structural", {2, 0, 0}), block("reservoir_volume", {2, 1, 0})},
                                                 {10, 0, 0});
  const VehicleCollisionShape mirrored = vehicle.part_collision_shape({0, 0, 0}).value();
  // The battery is two cells long and reaches towards +z from its anchor cell at x = 10 m.
  EXPECT_EQ(mirrored.bounds, (Aabb{{9.75f, -0.25f, -0.25f}, {10.25f, 0.25f, 0.75f}}));
  for (const auto& [a, b, c] : mirrored.triangles) {
    const world_collision::CollisionTriangle face{mirrored.points[a], mirrored.points[b], mirrored.points[c]};
    // Mirroring turns the winding of a triangle round, so the normals are checked to point away
    // from the middle of the battery, at z = 0.25 m.
    EXPECT_GT(glm::dot(face.normal(), face.a - glm::vec3(10, 0, 0.25f)), 0.0f);
  }
  EXPECT_EQ(vehicle.body_collision_shapes(0).size(), 2u) << "the hinge collides for its first body";
  EXPECT_FALSE(vehicle.part_collision_shape({2, 1, 0}));
  EXPECT_FALSE(vehicle.part_world_transform({1, 0, 0}));
  EXPECT_FALSE(vehicle.part_world_transform({0, 0, 1})) << "no anchor";
}

}  // namespace
}  // namespace engine::vehicle
