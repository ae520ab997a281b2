/*
 * Drives a test world through its network commands and compares the reply text, the session state
 * and the events sent out with what each command should give. The world tests mostly share a
 * fixture with an owner and a guest already in the game, whose helpers build a frame, set its
 * design, spawn it and seat a driver, passing the vehicle id along. A reply of "ok" means
 * accepted; other text is usually the reason for a refusal, though a pickup report can follow a
 * successful entry. The later tests leave the world out and drive the contract director, the
 * command scheduler and the event outbox directly.
 */
#include <gmock/gmock.h>

#include "designs/designs.hpp"
#include "kit/captured_log.hpp"
#include "kit/results.hpp"
#include "server/fixed_step.hpp"
#include "server/persistence/document.hpp"
#include "server/save_room.hpp"
#include "server_fixtures/test_world.hpp"

namespace game::server {
namespace {

using namespace network;
using designs::block;
using kit::outcome_of;
using kit::value_of;
using testing::ElementsAre;
using testing::HasSubstr;

// A new session owns this base from the start, so frames can be created here without a purchase,
// and buying it is refused.
const std::string starter_yard = "base:starter-yard";

class Commands : public testing::Test {
 protected:
  // Works in two commands because a frame starts without the wanted design. The reply is only
  // text, so the new id is read from the selection that the creation leaves on the owner.
  VehicleId build(const parts::VehicleGrid& grid) {
    EXPECT_EQ(world.send(owner, CreateBuildFrame{starter_yard, "Hauler"}), "ok");
    const VehicleId id = *world.player(owner).selected_frame_id;
    EXPECT_EQ(world.send(owner, SetDesign{id, grid}), "ok");
    return id;
  }

  // Goes through the paid commands, so the truck's price is gone from the session's credits
  // afterwards.
  VehicleId spawn_truck() {
    const VehicleId id = build(truck);
    EXPECT_EQ(world.send(owner, SpawnVehicle{id}), "ok");
    return id;
  }

  // Needs a spawned vehicle, since the seat's place comes from the simulation. The peer is put 1.5
  // m to the side of the first seat, inside the 2.5 m reach, after converting from the region's
  // local frame to world coordinates. The reply is handed back unchecked so that callers can test
  // refusals too.
  std::string enter(PeerId peer, VehicleId id) {
    const BuildFrame& frame = world.frame(id);
    const glm::vec3 seat = frame.simulation->part_world_transform(frame.design.seats[0])->position;
    world.teleport(peer, frame.region.frame.local_f32_to_fixed(seat + glm::vec3(1.5f, 0, 0)));
    return world.send(peer, EnterVehicle{id});
  }

  const parts::VehicleGrid truck = designs::load("truck");
  // Must stay above owner and guest: members are initialised in the order of declaration, and both
  // initialisers call into the world.
  TestWorld world;
  PeerId owner = world.enter_game("owner");
  PeerId guest = world.enter_game("guest");
};

TEST_F(Commands, ARefusalSaysWhyAndChangesNothing) {
  // These three designs are accepted when set and fail only at the spawn: one has no blocks, one
  // has a gap between x = 0 and x = 3, and one has a hinge with a bad connection. A design may
  // therefore be saved half finished.
  const VehicleId empty = build({});
  const VehicleId scattered = build({{block("structural", {0, 0, 0}), block("structural", {3, 0, 0})}});
  const VehicleId loose_hinge = build({{block("structural", {0, 0, 0}), block("hinge", {1, 0, 0})}});
  const PeerId idler = world.connect("idler");
  const PeerId wanderer = world.enter_game("wanderer");
  // 300 m from the yard is well beyond the 100 m within which a frame may be created.
  world.teleport(wanderer, TestWorld::above_ground(world.yard(), 300, 0));
  // Lowered only after the three builds, which had to be paid for. With 10 credits left, both the
  // truck and the 4000 credit base are out of reach.
  world.session().credits = 10;

  // A well-formed block whose kind no installed part provides, as opposed to a block in a bad
  // place.
  const parts::VehicleGrid unknown_part{{{{}, parts::BlockKind::from_canonical_id("mod:gone")}}};
  // A grid lists its blocks, then its logic links, then its part settings. The links are left
  // empty here, and the setting belongs to the block at the origin.
  const parts::VehicleGrid endless_setting{{block("structural", {})}, {}, {{{}, {{"x", infinity<float>}}}}};
  // Who sends matters as much as what is sent: idler is connected but not in the game, wanderer is
  // in the game but far away, and guest is in the game but owns none of the frames. The reasons
  // are fragments, matched anywhere in the reply.
  const std::tuple<PeerId, ClientCommand, std::string> cases[] = {
      {idler, StartSandbox{}, "different world"},
      {idler, ReturnToMenu{}, "not in the game"},
      {idler, SetCharacterInput{}, "Enter the game first"},
      {owner, SetCharacterInput{.forward = infinity<float>}, "must be finite"},
      {owner, SetCharacterInput{.yaw_rad = -infinity<float>}, "must be finite"},
      {idler, CreateBuildFrame{starter_yard, "x"}, "Enter the game first"},
      {wanderer, CreateBuildFrame{starter_yard, "x"}, "Move within 100 m of Starter Yard"},
      {owner, CreateBuildFrame{"base:moon", "x"}, "no such base"},
      {owner, CreateBuildFrame{starter_yard, "two\nlines"}, "invalid project name"},
      {owner, PurchaseBase{starter_yard}, "already owned"},
      {owner, PurchaseBase{"base:municipal-works"}, "costs 4000 credits"},
      {owner, PurchaseBase{"base:heavy-fabrication"}, "Buy Municipal Works first"},
      {guest, SetDesign{empty, {}}, "Only its owner"},
      {guest, SpawnVehicle{scattered}, "Only its owner"},
      {owner, SetDesign{99, {}}, "no such build frame"},
      {owner, SetDesign{empty, truck}, "This design costs"},
      {owner, SetDesign{empty, {{block("structural", {7, 0, 0})}}}, "outside the workspace"},
      {owner, SetDesign{empty, {{block("engine", {INT32_MAX, 0, 0})}}}, "outside the workspace"},
      {owner, SetDesign{empty, {{block("fluid_pump", {0, 0, 0}), block("structural", {1, 0, 0})}}}, "overlap"},
      {owner, SetDesign{empty, unknown_part}, "not installed"},
      {owner, SetDesign{empty, endless_setting}, "part configuration value is not finite"},
      {owner, SpawnVehicle{empty}, "Place at least one rigid block before spawning"},
      {owner, SpawnVehicle{scattered}, "disconnected"},
      {owner, SpawnVehicle{loose_hinge}, "Design rejected: fix 1 invalid physical connection(s)"},
      {owner, EnterVehicle{empty}, "no such spawned vehicle"},
      {owner, ExitVehicle{}, "not in a vehicle"},
      {owner, SetControls{}, "Take a vehicle's seat"},
      {owner, ClaimContract{"none"}, "not on the market"},
      {owner, AbandonContract{world.session().contracts.market()[0].id}, "not under way"},
      {owner, SaveBlueprint{"x", {}}, "blueprint contains no parts"},
      {owner, SaveWorld{}, "Only the world host"},
      {owner, SetTimeOfDay{}, "Only the world host can use environment developer tools"},
      {owner, InitializeWeatherScenario{}, "Only the world host can use environment developer tools"},
  };
  // Writes credits, owned bases and projects as one document, so that a single string comparison
  // covers them. The rest of the save, such as its tick, is left out, because it may move on while
  // the commands run.
  const auto property = [&] {
    const persistence::SessionSave save = world.server().capture_session();
    return value_of(persistence::write_document(
        {.credits = save.credits, .owned_base_ids = save.owned_base_ids, .projects = save.projects}));
  };
  const std::string before = property();
  // Players are not part of the document above, so the yaw is compared by itself. It shows that
  // the refused infinite yaw never reached the player.
  const float yaw_before_rad = world.player(owner).yaw_rad;
  for (const auto& [peer, command, reason] : cases) EXPECT_THAT(world.send(peer, command), HasSubstr(reason));
  EXPECT_EQ(property(), before);
  EXPECT_EQ(world.player(owner).yaw_rad, yaw_before_rad);
}

// Faults in a block's rotation, a link or a setting are refused as soon as the design is set,
// unlike gaps or loose hinges, which wait for the spawn. The replies are compared whole here
// because their wording is what is tested.
TEST_F(Commands, ADesignIsJudgedWhenItIsSetAndInPlainWords) {
  const VehicleId id = build({});
  // A seat with one structural block beside it, a sound design unless the rotation or the links
  // passed in spoil it.
  const auto seated = [](std::uint8_t rotation, std::vector<parts::LogicLink> links = {}) {
    return parts::VehicleGrid{{block("seat", {}), block("structural", {1, 0, 0}, rotation)}, std::move(links)};
  };
  // Starts at port 0 of the seat and ends at [5, 5, 5], where no block stands. Swapping the two
  // ends moves the missing block to the start, which must change the wording from "end at" to
  // "start from".
  const parts::LogicLink to_nowhere{{{}, 0}, {{5, 5, 5}, 9}};
  // Taken as rotation 15, this engine would reach out of the workspace.
  const parts::VehicleGrid turned_engine{{block("seat", {}), block("engine", {1, 0, 0}, 255)}};
  parts::VehicleGrid geared{{block("gearbox", {})}, {}, {{{}, {{"reduction_ratio", 50}}}}};
  // The rotations 47 and 48 stand on either side of the limit: the first is accepted, the second
  // refused.
  const std::pair<parts::VehicleGrid, std::string> cases[] = {
      {seated(48),
       "Design rejected: block [1, 0, 0] (core:structural) has rotation 48, and a block turns only by "
       "rotations 0 to 47"},
      {turned_engine,
       "Design rejected: block [1, 0, 0] (core:engine) has rotation 255, and a block turns only by rotations 0 to 47"},
      {seated(0, {to_nowhere}),
       "Design rejected: blueprint has invalid logic link: no block at [5, 5, 5] has a port 9 for it to end at"},
      {seated(0, {{to_nowhere.to, to_nowhere.from}}),
       "Design rejected: blueprint has invalid logic link: no block at [5, 5, 5] has a port 9 for it to start from"},
      {geared, "Design rejected: core:gearbox parameter reduction_ratio is outside [-20, 20]"},
      {seated(47), "ok"},
  };
  for (const auto& [grid, message] : cases) EXPECT_EQ(world.send(owner, SetDesign{id, grid}), message);

  // A save from before these were judged still holds such a design, and the spawn names what is wrong.
  world.frame(id).design = Design(seated(48, {to_nowhere}));
  // The stop saves the planted design and the start loads it, so what follows works on the design
  // as it came from disk.
  world.stop();
  value_of(world.start());
  // Frames leave the session with their owner, so the loaded one can be looked up only after the
  // owner is back.
  const PeerId back = world.enter_game("owner");
  const auto& [again, frame] = *world.session().frames.begin();
  EXPECT_EQ(frame.design.grid.blocks, seated(48).blocks);
  world.teleport(back, world.yard());
  // The loaded design has two faults, rotation 48 and the dangling link. The reply must equal the
  // first case above, so the rotation is reported ahead of the link.
  EXPECT_EQ(world.send(back, SpawnVehicle{again}), std::get<std::string>(cases[0]));
}

TEST_F(Commands, DesignsArePaidForAndBasesBoughtInOrder) {
  const VehicleId id = spawn_truck();
  // A new session has 2500 credits. Only the design has been charged, so the spawn itself costs
  // nothing.
  EXPECT_EQ(world.session().credits, 2500 - parts::design_cost_credits(truck));
  EXPECT_EQ(enter(guest, id), "ok");

  // Emptying the design pays the full price back. It also removes the spawned vehicle, even with
  // another player at the wheel, and that player must not be left driving something that no longer
  // exists.
  EXPECT_EQ(world.send(owner, SetDesign{id, {}}), "ok");
  EXPECT_EQ(world.session().credits, 2500u);
  // The design was set twice, first to the truck and then to nothing.
  EXPECT_EQ(world.frame(id).design.grid.revision, 2u);
  EXPECT_FALSE(world.frame(id).simulation);
  EXPECT_FALSE(world.player(guest).driving);

  // One credit more than the base costs, so exactly 1 remains. The guest can spend it and the
  // owner sees the result, because credits and bases belong to the session and not to a player.
  world.session().credits = 4001;
  EXPECT_EQ(world.send(guest, PurchaseBase{"base:municipal-works"}), "ok");
  const SnapshotView view = world.next_snapshot(owner);
  EXPECT_EQ(view.credits, 1u);
  // Available means next in order, not affordable: the third base is on offer although only 1
  // credit is left, while the fourth has to wait for the third.
  EXPECT_TRUE(view.bases[1].owned && view.bases[2].available_to_purchase && !view.bases[3].available_to_purchase);

  // One frame exists already, so this adds 15 and reaches the limit of 16. The creation after it
  // is the seventeenth.
  for (int more = 1; more < 16; ++more) build({});
  EXPECT_GT(straight_distance_m(world.frame(id).position(), world.frame(id + 1).position()), 6.0);
  EXPECT_THAT(world.send(owner, CreateBuildFrame{starter_yard, "x"}), HasSubstr("at most 16"));
}

TEST_F(Commands, ProjectsCannotOutgrowTheSave) {
  // The lowest int32 is also the longest to write, 11 characters as -2147483648, so these links
  // make the saved text as large as links can.
  const parts::LogicPortKey far_port{parts::Cell(INT32_MIN), 255};
  parts::VehicleGrid tangle;
  tangle.logic_links.assign(1000, {far_port, far_port});
  const VehicleId id = spawn_truck();
  const VehicleId spare = build({});
  // No command takes such a tangle, but a save may hold one.
  world.frame(build({})).design = Design(tangle);
  // Subtracting the size of a document without projects leaves what one project adds by itself.
  const auto size_of = [](std::vector<persistence::SavedProject> projects) {
    return value_of(persistence::write_document({.projects = std::move(projects)})).size();
  };
  // The estimate has to lie above the true size. If it came out lower, projects could be let in
  // that the save has no room for.
  for (const persistence::SavedProject& project : world.server().capture_session().projects) {
    EXPECT_LT(size_of({project}) - size_of({}), estimate_saved_size(project.project_name, project.grid));
  }

  // 400 projects of 1000 links each, held by an account that is not connected. Parked projects
  // must count towards the room as well, since they are saved too.
  world.session().parked_projects["hoarder"].assign(400, {.grid = tangle});
  EXPECT_THAT(world.send(guest, CreateBuildFrame{starter_yard, "x"}), HasSubstr("no room"));
  EXPECT_THAT(world.send(owner, SetDesign{spare, {{block("structural", {})}}}), HasSubstr("no room"));
  // Shrinking a design has to work even when there is no room left, or nobody could make any.
  EXPECT_EQ(world.send(owner, SetDesign{id, {}}), "ok");
}

TEST_F(Commands, AVehicleHasOneDriverWhoTakesTheControlsAlong) {
  const VehicleId id = spawn_truck();
  world.teleport(guest, TestWorld::above_ground(world.yard(), 8, 0));
  // 8 m from the yard is outside the reach of the seat, and the guest has not been moved next to
  // it yet.
  EXPECT_EQ(world.send(guest, EnterVehicle{id}), "Move within 2.5 m of a vehicle seat to enter");
  EXPECT_EQ(enter(guest, id), "ok");
  // Owning the vehicle does not entitle the owner to a seat that is taken.
  EXPECT_THAT(enter(owner, id), HasSubstr("already has a driver"));

  EXPECT_EQ(world.send(guest, SetControls{{.throttle = 0.5f, .brake = true}}), "ok");
  EXPECT_EQ(world.frame(id).simulation->controls.throttle, 0.5f);
  EXPECT_EQ(world.send(guest, ExitVehicle{}), "ok");
  // Leaving the seat resets the controls to their defaults, so neither the throttle of 0.5 nor the
  // brake stays on without a driver.
  EXPECT_EQ(world.frame(id).simulation->controls, systems::SystemControlInput{});
  // Works without a teleport, so leaving has put the guest down within reach of the seat.
  EXPECT_EQ(world.send(guest, EnterVehicle{id}), "ok");

  // The vehicle goes with its owner, and the guest who was driving it has to be unseated at the
  // same moment.
  world.disconnect(owner);
  EXPECT_TRUE(world.session().frames.empty());
  EXPECT_FALSE(world.player(guest).driving);
}

TEST_F(Commands, BlueprintsStayInTheSendersOwnFolder) {
  // Path separators, parent folders, a letter outside ASCII and a percent sequence, all of which
  // must come back unchanged without steering where the file is written.
  const std::string name = "../../x/Å %41.json";
  EXPECT_EQ(world.send(owner, SaveBlueprint{name, truck}), "ok");
  EXPECT_THAT(world.take_events<Blueprints>(owner).at(0).names, ElementsAre(name));
  EXPECT_EQ(world.send(owner, LoadBlueprint{name}), "ok");
  EXPECT_EQ(world.take_events<Blueprint>(owner).at(0).blueprint, parts::VehicleBlueprint(name, truck));

  EXPECT_THAT(world.send(guest, LoadBlueprint{name}), HasSubstr("you have none named"));
  // The limit counts bytes: 81 are refused and 80 accepted, even when the whole name consists of
  // slashes.
  EXPECT_THAT(world.send(owner, SaveBlueprint{std::string(81, '/'), truck}), HasSubstr("1 to 80 bytes"));
  EXPECT_EQ(world.send(owner, SaveBlueprint{std::string(80, '/'), truck}), "ok");

  // The folder is named by a hash of the account, so the account's own characters never become
  // part of a path.
  const platform::Path folder =
      world.folder() / "blueprints" / ("account-" + to_hex(crypto::sha256(bytes_of("owner"))));
  // Two names were saved and two entries lie directly in the folder, so the slashes created no
  // subfolders.
  EXPECT_EQ(value_of(platform::list_folder(folder)).size(), 2u);
  // Numbers 2 to 255 add 254 files to the two already there, which makes 256. They are empty, as
  // only their count matters.
  for (int number = 2; number < 256; ++number) kit::write_text(folder / fmt::format("{}.json", number), "");
  EXPECT_THAT(world.send(owner, SaveBlueprint{"one more", truck}), HasSubstr("at most 256"));
  // Saving over an existing name adds no file, so it is still allowed at the limit.
  EXPECT_EQ(world.send(owner, SaveBlueprint{"2", truck}), "ok");
}

TEST(Blueprints, TakeUpOnlySoManyFoldersAndBytesOfTheServersDiskAfterARestartToo) {
  const parts::VehicleGrid truck = designs::load("truck");
  // The names used below are all one letter long, so each saved truck takes this same number of
  // bytes.
  const std::uint64_t truck_bytes = value_of(parts::VehicleBlueprint("A", truck).to_json_pretty()).size();
  // Room for three and a half trucks: the third fits with half a truck to spare, and a fourth does
  // not.
  TestWorld world({.max_folders = 2, .max_bytes = 3 * truck_bytes + truck_bytes / 2});
  // Uses a new connection each time, so the limits are seen to follow the account and not the
  // peer. Saving a blueprint does not require entering the game.
  const auto save = [&](std::string account, std::string name) {
    const PeerId peer = world.connect(std::move(account));
    const std::string outcome = world.send(peer, SaveBlueprint{std::move(name), truck});
    world.disconnect(peer);
    return outcome;
  };
  EXPECT_EQ(save("first", "A"), "ok");
  EXPECT_EQ(save("second", "A"), "ok");
  EXPECT_EQ(save("third", "A"), "Blueprint not saved: the server keeps the blueprints of at most 2 accounts");
  EXPECT_EQ(save("first", "B"), "ok");

  world.stop();
  // After the restart, the folders and bytes in use have to be found again from what lies on the
  // disk.
  value_of(world.start());
  EXPECT_EQ(save("third", "A"), "Blueprint not saved: the server keeps the blueprints of at most 2 accounts");
  EXPECT_EQ(save("second", "B"),
            fmt::format("Blueprint not saved: the blueprints of all accounts may take up at most {} bytes",
                        3 * truck_bytes + truck_bytes / 2));
  // Replaces the account's own file of the same size, so the total stays at three trucks and
  // within the limit.
  EXPECT_EQ(save("second", "A"), "ok");
  const PeerId first = world.connect("first");
  EXPECT_EQ(world.send(first, LoadBlueprint{"B"}), "ok");
  EXPECT_EQ(world.take_events<Blueprint>(first).at(0).blueprint, parts::VehicleBlueprint("B", truck));
}

TEST_F(Commands, CargoIsCollectedCarriedAndClearedEvenFromAParkedVehicle) {
  // Held by reference so that the status checks below see the live contract. The lightest cargo is
  // chosen so that the truck can carry it.
  const contracts::Contract& contract =
      *std::ranges::min_element(world.session().contracts.market(), {}, &contracts::Contract::cargo_mass_kg);
  // Both vehicles are brought to the same pickup, so their different results come from their
  // designs.
  const auto arrive = [&](std::string_view design) {
    const VehicleId id =
        world.add_vehicle(owner, designs::load(design), TestWorld::above_ground(contract.pickup.position, 0, 0, 50));
    world.tick();
    return id;
  };
  EXPECT_EQ(world.send(guest, ClaimContract{contract.id}), "ok");
  // Contracts are shared by the session, so the owner hears of the guest's claim and cannot claim
  // it again.
  EXPECT_EQ(world.take_events<ContractClaimed>(owner).size(), 1u);
  EXPECT_THAT(world.send(owner, ClaimContract{contract.id}), HasSubstr("no longer available"));

  const VehicleId hauler = arrive("truck");
  // Entering a vehicle at the pickup also tries to load the cargo, and the reply tells how that
  // went. The guest is seated although the cart is blocked, as the accepted exit shows.
  EXPECT_THAT(enter(guest, arrive("cart")), HasSubstr("Pickup blocked"));
  EXPECT_EQ(world.send(guest, ExitVehicle{}), "ok");
  EXPECT_EQ(contract.status, contracts::ContractStatus::ToPickup);

  // The owner may collect what the guest claimed.
  EXPECT_THAT(enter(owner, hauler), HasSubstr("; due in "));
  EXPECT_EQ(contract.status, contracts::ContractStatus::ToDestination);
  world.send(owner, ExitVehicle{});
  world.teleport(owner, world.yard());
  // Changing the design would remove the vehicle together with the cargo on it, so it is refused
  // while the contract is under way.
  EXPECT_THAT(world.send(owner, SetDesign{hauler, {}}), HasSubstr("contract cargo"));

  // With the owner gone the vehicle is parked outside the live session. Abandoning the contract
  // must still clear the cargo there, which shows once the owner connects again.
  world.disconnect(owner);
  EXPECT_EQ(world.send(guest, AbandonContract{contract.id}), "ok");
  world.connect("owner");
  EXPECT_FALSE(world.frame(hauler).simulation->has_contract_cargo(contract.id));
}

TEST(ContractDirector, KeepsTheMarketRestorableThroughEveryChange) {
  const std::uint64_t seed = worldgen::canonical_world_seed;
  ContractDirector director(seed);
  // Tries to build a second director from the current market and gives the outcome as text,
  // leaving the first untouched.
  const auto restored = [&](std::uint64_t next) {
    return outcome_of(ContractDirector::restore(seed, director.market(), next));
  };
  // Copies of the ids, because the entries they come from are replaced while the market changes.
  const std::string held = director.market()[0].id, delivered = director.market()[1].id;
  value_of(director.claim(held));
  value_of(director.claim(delivered));
  director.mark_collected(delivered);
  EXPECT_EQ(director.mark_delivered(delivered), director.market()[1].reward_credits);

  // Runs until 40 sequence numbers are reached and tries a restore after each tick that reports a
  // change, stopping at the first market that could not be loaded.
  for (std::uint64_t tick = 1; director.next_sequence() < 40; ++tick) {
    if (!director.advance(tick).empty()) {
      ASSERT_EQ(restored(director.next_sequence()), "ok");
    }
  }
  // A claimed contract keeps its place however long the market turns over, while the delivered one
  // has been replaced.
  EXPECT_EQ(director.market()[0].id, held);
  EXPECT_NE(director.market()[1].id, delivered);
  value_of(director.abandon(held));
  EXPECT_EQ(restored(director.next_sequence()), "ok");
  // The loop ran on to 40, so 7 lies behind numbers already given out, and accepting it would hand
  // out ids twice.
  EXPECT_THAT(restored(7), HasSubstr("does not follow"));
}

TEST(ContractDirector, KeepsTimeForContractsUnderWayForWeeks) {
  const std::uint64_t seed = worldgen::canonical_world_seed;
  const std::vector<contracts::Contract> fresh = ContractDirector(seed).market();
  const std::uint64_t minute = 60 * ticks_per_second, weeks_in = 3 * 7 * 86'400 * ticks_per_second;
  // At 2,000,000 s neighbouring floats are 0.125 s apart, so a step below 0.0625 s added by itself
  // would round away. The long times here catch a clock that merely adds up ticks.
  for (const float under_way_s : {0.0f, 1.3f, 40'000.0f, 100'000.0f, 600'000.0f, 2'000'000.0f}) {
    std::vector<contracts::Contract> market = fresh;
    market[0].status = contracts::ContractStatus::ToPickup;
    market[0].elapsed_active_s = under_way_s;
    // Restores before it runs, so two calls in a row act like a save and a load in between. It
    // reads market.size() because from is moved in the same call, and the order in which arguments
    // are evaluated is not fixed.
    const auto run = [&](std::vector<contracts::Contract> from, std::uint64_t first_tick, std::uint64_t ticks) {
      ContractDirector director = value_of(ContractDirector::restore(seed, std::move(from), 1 + market.size()));
      for (std::uint64_t tick = first_tick; tick < first_tick + ticks; ++tick) director.advance(tick);
      return director.market();
    };

    const std::vector<contracts::Contract> straight = run(market, weeks_in, minute);
    // The tolerance is smaller than one float step at 2,000,000 s, so there the minute has to come
    // out exactly.
    EXPECT_NEAR(straight[0].elapsed_active_s - under_way_s, 60.0f, 0.1f) << under_way_s;
    // Splitting the minute after 1,234 ticks must give an identical market, not just a close one.
    EXPECT_EQ(run(run(market, weeks_in, 1'234), weeks_in + 1'234, minute - 1'234), straight) << under_way_s;
  }
}

class CommandScheduling : public testing::Test {
 protected:
  /// One tick, in which a command of `heavy` takes that much work and any other none.
  void run(Work work, std::optional<PeerId> heavy = std::nullopt) {
    // The number returned is the work charged for the command. Without a heavy peer, every command
    // is charged the full amount.
    scheduler.run([&](const ReceivedClientCommand& received) {
      ++served[received.peer_id];
      return !heavy || received.peer_id == *heavy ? work : 0;
    });
  }

  CommandScheduler scheduler;
  std::map<PeerId, int> served;
};

TEST_F(CommandScheduling, SharesTheTickAndMakesHeavyWorkWait) {
  for (PeerId peer = 1; peer <= 11; ++peer) scheduler.add_peer(peer, std::to_string(peer));
  // One peer's queue holds 64 commands, and the next is turned away.
  for (int count = 0; count < 64; ++count) EXPECT_TRUE(scheduler.enqueue({1}));
  EXPECT_FALSE(scheduler.enqueue({1}));
  run(0, 1);
  // Even commands that cost nothing are limited to 16 per peer in a tick, which leaves 48 of this
  // peer's waiting.
  EXPECT_EQ(served[1], 16);

  served.clear();
  for (PeerId peer = 2; peer <= 11; ++peer) {
    for (int count = 0; count < 64; ++count) scheduler.enqueue({peer});
  }
  // The first command of peer 1 costs twice what a peer can save up, so its remaining commands
  // wait while it works off the debt.
  for (int tick = 0; tick < 3; ++tick) run(2 * CommandScheduler::max_saved_work, 1);
  EXPECT_EQ(served[1], 1);
  // Three ticks serve 128 commands each, 384 in all. One goes to peer 1 and the other 383 are
  // shared by ten peers, about 38 each.
  for (PeerId peer = 2; peer <= 11; ++peer) EXPECT_NEAR(served[peer], (3 * 128 - 1) / 10.0, 1.0);
}

TEST_F(CommandScheduling, KeepsADebtWithItsAccountAndGivesEveryoneElseAFreshStart) {
  PeerId next_peer = 1;
  // Gives a new peer id on every call, even for a known account, so a debt can only be recognised
  // by the account. One command is queued to show whether the peer gets served.
  const auto join = [&](std::string account) {
    const PeerId peer = next_peer++;
    scheduler.add_peer(peer, std::move(account));
    scheduler.enqueue({peer});
    return peer;
  };

  const PeerId heavy = join("heavy");
  run(2 * CommandScheduler::max_saved_work);
  scheduler.remove_peer(heavy);
  const PeerId newcomer = join("newcomer"), returning = join("heavy");
  run(0);
  EXPECT_EQ(served[newcomer], 1);
  EXPECT_EQ(served[returning], 0);
  // The waiting command is kept, not dropped, and runs once enough ticks have paid off the debt.
  for (int tick = 0; tick < 600; ++tick) run(0);
  EXPECT_EQ(served[returning], 1);
  scheduler.remove_peer(returning);
  // A settled account is forgotten when its peer leaves, so the list holds only those that still
  // owe.
  EXPECT_EQ(scheduler.accounts_in_debt(), 0);

  // Strangers under ever new keys, each leaving a debt that would take days to make up.
  for (std::size_t stranger = 0; stranger < CommandScheduler::max_accounts_in_debt + 10; ++stranger) {
    const PeerId peer = join(fmt::format("stranger-{}", stranger));
    run(std::numeric_limits<std::int32_t>::max());
    scheduler.remove_peer(peer);
  }
  // Ten more accounts than fit have left a debt, and the list stays at its limit instead of
  // growing with every new key.
  EXPECT_EQ(scheduler.accounts_in_debt(), CommandScheduler::max_accounts_in_debt);
  // This number must belong to one of the strangers above whose debt is still listed, so it
  // depends on max_accounts_in_debt. The newcomer shows that a full list does not hold up accounts
  // without a debt.
  const PeerId later = join("later"), stranger = join("stranger-4100");
  run(0);
  EXPECT_EQ(served[later], 1);
  EXPECT_EQ(served[stranger], 0);
}

TEST(EventOutbox, KeepsTheOrderWhileAConnectionIsFull) {
  const kit::CapturedLog log;
  ServerHandle handle;
  const PeerId peer = *handle.connect("slow", [] {});
  EventOutbox outbox(handle);
  outbox.add_peer(peer);
  for (int number = 0; number < 1000; ++number) outbox.notify(peer, std::to_string(number));
  const std::string said = log.text();
  // Many notices find the connection full, but the log gets a single line and not one for each.
  EXPECT_EQ(std::ranges::count(said, '\n'), 1) << said;

  int next = 0;
  // Taking the outbound events makes room, and resend_waiting then moves up what was held back.
  // The running number fails on a gap, a repeat or a swap.
  for (int round = 0; round < 3; ++round) {
    const Outbound outbound = *handle.take_outbound(peer);
    for (const ServerEvent& event : outbound.events) ASSERT_EQ(std::get<Notice>(event).text, std::to_string(next++));
    outbox.resend_waiting();
  }
  // Of the 1000 notices the first 512 arrive, so what is lost is the tail and never something in
  // the middle.
  EXPECT_EQ(next, 512);
}

}  // namespace
}  // namespace game::server
