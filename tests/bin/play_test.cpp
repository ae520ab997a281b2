/*
 * Plays whole sessions against the real server executable, through clients that join by its
 * printed invite. A Player's view and events move on only while it awaits, so the tests send a
 * command and then await the snapshot or event that shows its effect. What must outlast a session
 * is checked by starting a second server on the same folder. Every test also interrupts its server
 * and expects status 0, which a failed final save would turn into 2.
 */
#include <set>

#include <gmock/gmock.h>

#include "designs/designs.hpp"
#include "kit/results.hpp"
#include "player.hpp"
#include "server/persistence/store.hpp"
#include "server/seats.hpp"
#include "server_fixtures/test_world.hpp"
#include "server_process.hpp"
#include "support/json.hpp"

namespace game::bin {
namespace {

using namespace engine::network;
using engine::admission::SigningKey;
using kit::value_of;
using server::TestWorld;

// Where the vehicle's seat is now, in local metres. A spawned vehicle moves, so its seat is looked
// up among the simulated blocks by grid coordinate. Before that, the place follows from the
// frame's origin and the centre of the seat's cell. The grid must hold a seat.
glm::vec3 seat_of(const BuildFrameView& vehicle) {
  const auto is_seat = [](const auto& block) { return engine::parts::is_seat(block.kind.adapter()); };
  const auto coord = std::ranges::find_if(vehicle.grid.blocks, is_seat)->coord;
  if (!vehicle.active) return vehicle.origin_local_m + engine::parts::cell_center_m(coord);
  return std::ranges::find(vehicle.simulated_blocks, coord, &SimulatedBlockSnapshot::coord)->position_local_m;
}

/// Where the seat was when the vehicle was spawned. The driver goes to the seat's side first, since the vehicle will
/// stand in the way.
glm::vec3 spawn_and_take_the_seat(Player& driver, std::uint64_t id) {
  // Taken before the spawn, so that callers can measure from it how far the vehicle has driven
  // along z.
  const glm::vec3 seat = seat_of(driver.vehicle());
  const glm::vec3 start = driver.view.character->position_local_m;
  // Two straight legs: first sideways until 1.5 m beside the seat's line, then along z until level
  // with it.
  driver.walk_to({seat.x + 1.5f, start.y, start.z}, 0.5f);
  driver.walk_to({seat.x + 1.5f, start.y, seat.z}, 1.0f);
  driver.send(SpawnVehicle{id});
  // The vehicle has to be there before anyone can enter it, so each command waits for the one
  // before to show.
  driver.await([&] { return driver.vehicle().active; });
  driver.send(EnterVehicle{id});
  driver.await([&] { return driver.view.controlled_vehicle_id == id; });
  return seat;
}

// One driver builds, drives and saves, and a second server must give all of it back. The first
// server's block ends before the second starts, so only the save in the home folder links the two.
TEST(Play, BuildDriveBeSeenLeaveAndFindEverythingAgain) {
  const kit::TemporaryFolder home;
  // The same key joins both servers, which makes the driver the same player in both.
  const SigningKey key;
  const engine::parts::VehicleGrid truck = designs::load("truck");
  SnapshotView last;
  {
    ServerProcess server(home.path(), {"127.0.0.1:0", "--new-world", "Haulage"});
    Player driver(server, key);
    driver.send(CreateBuildFrame{driver.view.bases[0].definition.id, "Truck"});
    driver.await([&] { return !driver.view.build_frames.empty(); });
    const std::uint64_t id = driver.vehicle().id;
    driver.send(SetDesign{id, truck});
    driver.send(SaveBlueprint{"Truck", truck});
    // The design must have arrived before the seat is looked up in it.
    driver.await([&] { return driver.vehicle().grid.blocks == truck.blocks; });

    const glm::vec3 seat = spawn_and_take_the_seat(driver, id);
    driver.send(SetControls{{.throttle = 1.0f, .starter = true}});
    driver.await([&] { return driver.vehicle().engines.at(0).rpm > 1000.0f; });
    driver.await([&] { return seat_of(driver.vehicle()).z > seat.z + 1.0f; });
    driver.send(SetControls{{.brake = true}});
    // The character rides along, so its speed is the truck's. Nearly at rest, both stay close to
    // the places that are compared after the restart.
    driver.await([&] { return glm::length(driver.view.character->velocity_local_m_s) < 0.5f; });

    // A new key makes this another player, who joins late and must still be told of the whole
    // vehicle and its driver.
    Player onlooker(server, SigningKey());
    EXPECT_EQ(onlooker.view.characters.at(0).controlled_vehicle_id, id);
    EXPECT_EQ(onlooker.vehicle().simulated_blocks.size(), truck.blocks.size());

    // Copied while still in the game, since the view goes on changing after the return to the
    // menu.
    last = driver.view;
    driver.send(ReturnToMenu{});
    driver.await_event("World saved: Haulage");
    EXPECT_EQ(server.interrupt(), 0) << server.log();
  }

  // No world is named this time, so the server has to find the save by itself.
  ServerProcess server(home.path());
  Player driver(server, key);
  EXPECT_GT(driver.view.tick, last.tick);
  // A player starts with 2500 credits, and only the truck has been paid for. Saving its blueprint
  // cost nothing.
  EXPECT_EQ(driver.view.credits, 2500 - engine::parts::design_cost_credits(truck));
  EXPECT_EQ(driver.vehicle().grid, last.build_frames[0].grid);
  EXPECT_LT(glm::distance(seat_of(driver.vehicle()), seat_of(last.build_frames[0])), 5.0f);
  EXPECT_LT(glm::distance(driver.view.character->position_local_m, last.character->position_local_m), 5.0f);
  driver.send(ListBlueprints{});
  driver.await_event(R"({"Blueprints":{"names":["Truck"]}})");
  EXPECT_EQ(server.interrupt(), 0) << server.log();
}

/// A grid of the page on designing, as a client's author would copy it: the JSON under its heading.
std::string grid_in_the_docs(std::string_view heading) {
  const std::string page = kit::read_text(kit::source_path("docs/designing.md"));
  constexpr std::string_view opening = "```json\n";
  // The newline after the heading keeps a longer heading with the same beginning from matching.
  const std::size_t at_heading = page.find(fmt::format("### {}\n", heading));
  ensure(at_heading != std::string::npos, fmt::format("docs/designing.md has no heading {}", heading));
  // Skips the opening fence itself, so the text runs from the first character of the JSON up to
  // the closing fence.
  const std::size_t start = page.find(opening, at_heading) + opening.size();
  return page.substr(start, page.find("```", start) - start);
}

TEST(Play, BuildAndDriveEachDesignOfTheDocsFromItsOwnJson) {
  const kit::TemporaryFolder home;
  ServerProcess server(home.path(), {"127.0.0.1:0", "--new-world", "Haulage"});
  Player driver(server, SigningKey());
  driver.send(CreateBuildFrame{driver.view.bases[0].definition.id, "From the docs"});
  driver.await([&] { return !driver.view.build_frames.empty(); });
  const std::uint64_t id = driver.vehicle().id;

  for (const std::string_view heading : {"The truck's grid", "The electric truck's grid"}) {
    SCOPED_TRACE(heading);
    const std::string grid = grid_in_the_docs(heading);
    const std::vector blocks = value_of(json::read<engine::parts::VehicleGrid>(grid)).blocks;
    // Sent as the page has it, not parsed and written again, so the server's own reading of that
    // text is tested.
    driver.send_text(fmt::format(R"({{"SetDesign":{{"vehicle_id":{},"grid":{}}}}})", id, grid));
    // On the second pass the first truck is still standing there. Waiting until the vehicle is
    // inactive makes sure that the new design is back on its frame and can be spawned.
    driver.await([&] { return driver.vehicle().grid.blocks == blocks && !driver.vehicle().active; });

    const glm::vec3 seat = spawn_and_take_the_seat(driver, id);
    driver.send(SetControls{{.throttle = 1.0f, .starter = true}});
    driver.await([&] { return seat_of(driver.vehicle()).z > seat.z + 1.0f; });
    driver.send(SetControls{{.brake = true}});
    // The driver must be on foot again to walk to the seat of the next design.
    driver.send(ExitVehicle{});
    driver.await([&] { return !driver.view.controlled_vehicle_id; });
  }
  EXPECT_EQ(server.interrupt(), 0) << server.log();
}

// All the cases go over one connection, so each answer also shows that the command before it did
// not end the connection. Events pile up over the cases, so each expected text has to differ from
// the earlier answers.
TEST(Play, ACommandThatTheSchemaAllowsIsAnsweredAndTheConnectionStays) {
  const kit::TemporaryFolder home;
  ServerProcess server(home.path(), {"127.0.0.1:0", "--new-world", "Haulage"});
  Player player(server, SigningKey());
  // 1e39 is a valid JSON number but lies beyond the largest float, about 3.4e38. The backslashes
  // in the last refusal are real characters, since the event is itself JSON and escapes the quotes
  // in its message.
  const std::pair<std::string_view, std::string_view> cases[] = {
      {R"({"SpawnVehicle":{"vehicle_id":7.0}})", "write integers in digits alone"},
      {R"({"SpawnVehicle":{"vehicle_id":7e0}})", "floating point `7e0`"},
      {R"({"SetCharacterInput":{"forward":1e39,"right":0,"yaw_rad":0,"jump":false,"sprint":false}})",
       "The axes and the yaw must be finite numbers"},
      {R"({"SaveBlueprint":{"name":"x","grid":{"blocks":[],"logic_links":[],"revision":0,"part_configuration":[]}}})",
       R"(its grid holds the unknown key \"part_configuration\")"},
      {R"({"ReturnToMenu":null})", "World saved: Haulage"},
  };
  for (const auto& [body, answer] : cases) {
    player.send_text(body);
    player.await_event(answer);
  }
  EXPECT_EQ(server.interrupt(), 0) << server.log();
}

/// The save file that the server holds, as its log names it.
platform::Path save_of(const ServerProcess& server) {
  // Needs a server that has already logged the line, as it has once a Player is in the game.
  const std::string log = server.log();
  const std::string_view before = "save locked at ", after = "; loading";
  const std::size_t start = log.find(before) + before.size();
  return log.substr(start, log.find(after, start) - start);
}

TEST(Play, LeavingToTheMenuHoldsUpNobody) {
  const kit::TemporaryFolder home;
  ServerProcess server(home.path(), {"127.0.0.1:0", "--new-world", "Haulage"});
  Player leaver(server, SigningKey()), onlooker(server, SigningKey());

  // The first save finds a folder where its draft should go, and fails.
  const platform::Path draft = game::server::persistence::sibling_with_suffix(save_of(server), "tmp");
  // Must be in place before the first return to the menu, whose save is meant to fail.
  std::filesystem::create_directory(draft);
  for (const std::string_view told : {"The world could not be saved", "World saved: Haulage"}) {
    leaver.send(ReturnToMenu{});
    // The ticks that the leaver still receives in the menu before the save is answered. If the
    // save held up the server, there would be none.
    std::set<std::uint64_t> ticks_in_the_menu;
    leaver.await([&] {
      if (!leaver.view.in_game) ticks_in_the_menu.insert(leaver.view.tick);
      return leaver.events.contains(told);
    });
    // A save of a new world takes many ticks to write, and the world goes on meanwhile.
    ASSERT_FALSE(ticks_in_the_menu.empty()) << told;
    // The onlooker must get past the last of those ticks, so the world went on for the others too.
    onlooker.await([&] { return onlooker.view.tick > *ticks_in_the_menu.rbegin(); });
    // Clears the way for the second save. On the second pass there may be nothing left to remove,
    // which is no error.
    std::filesystem::remove(draft);
    leaver.enter_game();
  }
  // The earlier failure does not count against the exit status, because the final save succeeds.
  EXPECT_EQ(server.interrupt(), 0) << server.log();
  EXPECT_THAT(server.log(), testing::HasSubstr("session save failed: "));
}

// The save passes back and forth between a TestWorld, which edits it directly, and the real
// server, which plays it. Only one of them may hold it at a time, so the world is stopped before
// each server starts and started again after the first has ended.
TEST(Play, ClaimCollectDeliverAndBePaid) {
  const SigningKey key;
  TestWorld world;
  // A copy, because the market goes when the world is stopped. The lightest cargo asks least of
  // the truck's first reservoir, which has to take all of it.
  const engine::contracts::Contract contract =
      std::ranges::min(world.session().contracts.market(), {}, &engine::contracts::Contract::cargo_mass_kg);

  // Between the runs, the truck and its driver are set down beside each facility to spare them the road.
  const auto prepare_save = [&](const engine::contracts::ContractLocation& facility) {
    // Joins with the subject of the driver's key, so the player seated here is the one who later
    // joins the server.
    const PeerId peer = world.enter_game(key.subject());
    const auto place = TestWorld::above_ground(facility.position, 45, 0, 2);
    // Only the first run adds the truck. The second finds it in the save, with its cargo.
    if (world.session().frames.empty()) world.add_vehicle(peer, designs::load("truck"), place);
    server::BuildFrame& truck = world.frame(1);
    // The driver gets out before the truck is moved and takes the seat again once both are at the
    // new place.
    server::leave_seat(world.session(), world.player(peer));
    // The region comes first, since the body's position is given in that region's local frame.
    truck.region = server::SimulationRegion::for_position(place);
    truck.simulation->bodies.at(0).position = truck.region.frame.fixed_to_local_f32(place);
    world.teleport(peer, place);
    value_of(server::take_seat(world.session(), world.player(peer), 1, 10.0f));
    world.stop();
  };

  prepare_save(contract.pickup);
  {
    ServerProcess server(world.folder());
    Player driver(server, key);
    driver.send(ClaimContract{contract.id});
    driver.await_event(R"("status":"to_destination")");
    // The event and the snapshot arrive separately, so the cargo may show in the view only some
    // frames after the event.
    driver.await([&] { return !driver.vehicle().reservoirs.at(0).contract_ids.empty(); });
    EXPECT_NEAR(driver.vehicle().reservoirs[0].stored_mass_kg, contract.cargo_mass_kg, 0.1f);
    EXPECT_EQ(server.interrupt(), 0) << server.log();
  }

  // Reads back what the server saved when it was interrupted, now with the cargo aboard.
  value_of(world.start());
  prepare_save(contract.destination);
  ServerProcess server(world.folder());
  Player driver(server, key);
  // No command is sent for the delivery: being at the destination with the cargo is enough. The
  // event must match in full, with the whole reward for a delivery in time.
  driver.await_event(json::write(ServerEvent(Payout{contract.id, contract.reward_credits})));
  driver.await_event("100% of the reward");
  driver.await([&] { return driver.view.credits == 2500 + contract.reward_credits; });
  EXPECT_EQ(driver.vehicle().reservoirs.at(0).stored_m3, 0.0f);
  EXPECT_EQ(server.interrupt(), 0) << server.log();
}

TEST(Play, AStrangerNamingThousandsOfMissingPartsUsesUpNoneOfWhatOthersNeed) {
  using engine::parts::BlockKind;
  const kit::TemporaryFolder home;
  ServerProcess server(home.path(), {"127.0.0.1:0", "--new-world", "Haulage"});
  Player stranger(server, SigningKey());
  engine::parts::VehicleGrid junk;
  // Parts junk:0 to junk:255 use up the 256 names, so junk:256 is the first to be refused.
  for (std::int32_t index = 0; index < 5000; ++index) {
    junk.blocks.push_back({{index, 0, 0}, BlockKind::from_canonical_id(fmt::format("junk:{}", index))});
  }
  stranger.send(SaveBlueprint{"Junk", junk});
  stranger.await_event(R"(Command refused: part \"junk:256\" is unknown here, and a connection may name at most 256)");
  // The blueprint was refused as a whole, so the list stays empty, and the connection still
  // answers.
  stranger.send(ListBlueprints{});
  stranger.await_event(R"({"Blueprints":{"names":[]}})");

  // The limit counts per connection: a newcomer can still name a part that is unknown here.
  Player modder(server, SigningKey());
  engine::parts::VehicleGrid modded;
  modded.blocks.push_back({{0, 0, 0}, BlockKind::from_canonical_id("mod:winch")});
  modder.send(SaveBlueprint{"Modded", modded});
  modder.await_event(R"({"Blueprints":{"names":["Modded"]}})");
  EXPECT_EQ(server.interrupt(), 0) << server.log();
}

}  // namespace
}  // namespace game::bin
