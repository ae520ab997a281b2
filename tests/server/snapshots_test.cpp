/*
 * Checks what a player's snapshot holds: what appears only in the game, which build frames are
 * listed and in what order, and what gives way when there is too much to send. The fixture puts
 * two players into a world of its own for each test. Vehicles are hung at chosen distances east of
 * the yard, and a fresh snapshot is then reduced to its frame ids for comparison.
 */
#include <gmock/gmock.h>

#include "designs/designs.hpp"
#include "server_fixtures/test_world.hpp"

namespace game::server {
namespace {

using network::SnapshotView;
using testing::ElementsAre;

class Snapshots : public testing::Test {
 protected:
  std::vector<VehicleId> frames_seen() {
    std::vector<VehicleId> ids;
    for (const auto& frame : world.next_snapshot(viewer).build_frames) ids.push_back(frame.id);
    return ids;
  }

  VehicleId add(PeerId owner, float east_m, const parts::VehicleGrid& grid = {{designs::block("seat", {})}}) {
    return world.add_vehicle(owner, grid, TestWorld::above_ground(world.yard(), east_m, 0, 500));
  }

  TestWorld world;
  PeerId viewer = world.enter_game("viewer");
  PeerId other = world.enter_game("other");
};

TEST_F(Snapshots, ShowTheWorldOnlyInTheGame) {
  const PeerId idler = world.connect("idler");
  const SnapshotView menu = world.next_snapshot(idler);
  EXPECT_FALSE(menu.in_game || menu.world || menu.character || menu.regional_weather);
  EXPECT_EQ(menu.contracts, world.session().contracts.market());
  // These are the fixture's two players; the idler has connected but not entered, and is not
  // counted.
  EXPECT_EQ(menu.characters.size(), 2u);

  world.teleport(other, TestWorld::above_ground(world.yard(), 5200, 0));
  for (int count = 0; count < 5; ++count) {
    const SnapshotView view = world.next_snapshot(viewer);
    EXPECT_EQ(view.tick % 2, 0u);
    EXPECT_EQ(view.regional_weather.has_value(), view.tick % 10 == 0);
    EXPECT_EQ(view.characters.size(), 1u);
    EXPECT_NEAR(glm::length(view.world->sun_direction_local), 1.0f, 1e-5f);
    EXPECT_THAT(view.world->temperature_c, testing::AllOf(testing::Gt(-60), testing::Lt(60)));
  }
}

TEST_F(Snapshots, ListFramesByInterestAndInTheViewersOwnFrame) {
  const VehicleId far = add(other, 4500), near = add(other, 50), own = add(viewer, 4600), selected = add(viewer, 4700);
  add(viewer, 5500);
  world.player(viewer).selected_frame_id = selected;
  // Ownership outranks distance: the viewer's frame at 4600 m precedes another's at 50 m. Being
  // the owner does not help at 5500 m, where the frame is left out.
  EXPECT_THAT(frames_seen(), ElementsAre(selected, own, near, far));

  const SnapshotView view = world.next_snapshot(viewer);
  EXPECT_TRUE(view.build_frames[0].selected && !world.next_snapshot(other).build_frames.back().selected);
  const SnapshotView latest = world.next_snapshot(viewer);
  const planet::PlanetLocalFrame frame = tangent_frame_at(latest.local_frame.origin);
  // The far vehicle's own coordinates belong to another tile, so its blocks must be converted into
  // the viewer's frame to land within a centimetre.
  EXPECT_NE(world.frame(far).region.tile, world.player(viewer).region.tile);
  EXPECT_LT(
      straight_distance_m(frame.local_f32_to_fixed(latest.build_frames[3].simulated_blocks.at(0).position_local_m),
                          world.frame(far).position()),
      0.01);

  // With the four already listed, 74 frames compete for 64 places.
  for (int count = 0; count < 70; ++count) add(other, 100);
  EXPECT_EQ(frames_seen().size(), 64u);
}

TEST_F(Snapshots, LoseTheLeastInterestingFramesToFitTheWire) {
  parts::VehicleGrid slab;
  for (int x = -30; x <= 30; ++x) {
    for (int z = -30; z <= 30; ++z) slab.blocks.push_back(designs::block("structural", {x, 0, z}));
  }
  for (int count = 0; count < 6; ++count) add(other, 100.0f * static_cast<float>(count), slab);
  const std::size_t size = world.next_snapshot_text(viewer).size();
  const std::vector<VehicleId> seen = frames_seen();
  ASSERT_THAT(seen.size(), testing::AllOf(testing::Gt(1), testing::Lt(6)));
  // Ids rise with distance here, so if the farthest are dropped and three remain, the last id is
  // 3.
  EXPECT_EQ(seen.back(), seen.size());
  EXPECT_LE(size, network::max_snapshot_size);
  // One more frame of average size would not have fitted, so no more were dropped than necessary.
  EXPECT_GT(size + size / seen.size(), network::max_snapshot_size);
}

}  // namespace
}  // namespace game::server
