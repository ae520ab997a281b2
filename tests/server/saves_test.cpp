/*
 * Takes test worlds through saving, stopping, starting and loading, and checks what comes back,
 * when saves are written and who is told. The state goes from the running server into a
 * SessionSave, through the store on disk and back into a server at the next start, where returning
 * players get their vehicles again. Several tests spoil the live state or the saved one in
 * between, to show that a bad part costs no more than itself. Others hold up the writer or start a
 * second server on the same folder, to test the order of saves and who may touch a slot.
 */
#include <gmock/gmock.h>

#include "designs/designs.hpp"
#include "kit/captured_log.hpp"
#include "kit/results.hpp"
#include "server/persistence/document.hpp"
#include "server/presence.hpp"
#include "server/seats.hpp"
#include "server_fixtures/held_saves.hpp"
#include "server_fixtures/test_world.hpp"
#include "support/pool.hpp"

namespace game::server {
namespace {

using kit::outcome_of;
using kit::value_of;
using persistence::SessionSave;
using persistence::SessionStore;
using testing::ElementsAre;
using testing::HasSubstr;
using testing::IsEmpty;
using testing::Not;

const network::SetControls full_throttle{{.throttle = 1.0f, .starter = true}};

/// A driver in a truck that has just set off, and a boat at sea.
PeerId set_off(TestWorld& world) {
  const PeerId driver = world.enter_game("driver");
  // The truck is added before the boat, so in a new world they get the ids 1 and 2, which the
  // tests below use as numbers.
  const VehicleId truck = world.add_vehicle(driver, designs::load("truck"), world.yard());
  world.add_vehicle(driver, designs::load("boat"), open_sea());
  // Seats the driver directly instead of by command, so nobody has to be moved next to the seat
  // first.
  value_of(take_seat(world.session(), world.player(driver), truck, 100.0f));
  world.send(driver, full_throttle);
  // A contract under way gives the save a running clock that must also come back right.
  world.send(driver, network::ClaimContract{world.session().contracts.market()[0].id});
  world.tick(40);
  return driver;
}

SessionStore store_of(const TestWorld& world) {
  const platform::Path root = world.config().session_root;
  return value_of(SessionStore::open(root, value_of(SessionStore::list(root)).at(0).slot_id));
}

TEST(Saves, TheSameScriptGivesTheSameWorldOnAnyNumberOfWorkers) {
  const auto play = [] {
    TestWorld world;
    set_off(world);
    world.send(world.enter_game("walker"), network::SetCharacterInput{.forward = 1.0f, .jump = true});
    world.tick(20);
    SessionSave save = world.server().capture_session();
    // The slot id names the save and says nothing about the state of the world, so it is cleared
    // before the documents are compared.
    save.slot_id.clear();
    return crypto::sha256(bytes_of(value_of(persistence::write_document(save))));
  };
  // Equal hashes mean documents that agree byte for byte, so the order in which workers finish
  // must not show anywhere in the state.
  EXPECT_EQ(pool::with_workers(1, play), pool::with_workers(8, play));
}

TEST(Saves, SavingRestartingAndGoingOnEqualsGoingOn) {
  const auto play = [](bool restart) {
    TestWorld world;
    PeerId driver = set_off(world);
    // Until its driver is back in the game, a restored truck holds its wheels. This one stands on its brake already.
    world.send(driver, network::SetControls{{.brake = true}});
    world.tick(10);
    if (restart) {
      world.stop();
      value_of(world.start());
      driver = world.enter_game("driver");
    } else {
      // Makes up for the ticks that the other branch spends on bringing the driver back. Both runs
      // must reach the same tick, or the comparisons below would compare different moments.
      world.tick(2);
    }
    EXPECT_EQ(world.send(driver, full_throttle), "ok");
    world.tick(20);
    return world.server().capture_session();
  };
  const SessionSave straight = play(false), resumed = play(true);
  EXPECT_EQ(resumed.tick, straight.tick);
  EXPECT_EQ(resumed.contracts, straight.contracts);
  EXPECT_TRUE(resumed.atmospheres == straight.atmospheres);
  // Positions may differ by up to a centimetre after the restart, while contracts, atmospheres and
  // vehicle systems have to match exactly.
  EXPECT_LT(straight_distance_m(resumed.players.at(0).position, straight.players.at(0).position), 0.01);
  for (std::size_t index = 0; index < 2; ++index) {
    const persistence::SavedSimulation& was = *straight.projects.at(index).simulation;
    // Uses value(), which throws if the restart lost the simulation, so a missing one cannot pass
    // unnoticed.
    const persistence::SavedSimulation& is = resumed.projects.at(index).simulation.value();
    EXPECT_LT(glm::distance(is.bodies[0].position_local_m, was.bodies[0].position_local_m), 0.01f);
    EXPECT_TRUE(is.systems == was.systems);
  }
}

TEST(Saves, AreWrittenEveryMinuteAndOnLeavingAndKeepParkedAccounts) {
  TestWorld world;
  const PeerId driver = set_off(world);
  const PeerId other = world.enter_game("other");
  // The driver is gone before the save is made, so the save that the other player's leaving causes
  // has to include a parked account, still tied to truck 1.
  world.disconnect(driver);
  EXPECT_EQ(world.send(other, network::ReturnToMenu{}), "ok");
  EXPECT_EQ(world.await_notice(other), "World saved: New World");
  EXPECT_EQ(value_of(store_of(world).load())->players.at(0).active_vehicle_id, 1u);

  // Two ticks from 2999 lead past 3000, where the save of the minute falls, to 3001. No stop comes
  // before the start, so loading tick 3000 shows that the periodic save was the one read.
  world.session().tick = 2999;
  world.tick(2);
  value_of(world.start());
  EXPECT_EQ(world.session().tick, 3000u);
  // The ids 1 and 2 are taken by vehicles that are not in the game now, and must not be given out
  // again.
  EXPECT_EQ(world.session().next_vehicle_id, 3u);

  world.connect("driver");
  // The same account connects a second time while the first connection is open. The new peer takes
  // over the vehicles, and the account is still saved once, next to the other player.
  const PeerId again = world.connect("driver");
  const SessionSave save = world.server().capture_session();
  EXPECT_EQ(save.players.size(), 2u);
  EXPECT_EQ(save.projects.size(), 2u);
  EXPECT_EQ(world.frame(1).owner_peer_id, again);
}

TEST(Saves, KeepOnlySoManyStrangersButEveryProjectAndItsOwner) {
  const kit::CapturedLog log;
  TestWorld world;
  const PeerId owner = world.enter_game("owner");
  ASSERT_EQ(world.send(owner, network::CreateBuildFrame{world.session().bases[0].definition.id, "Hauler"}), "ok");
  world.disconnect(owner);
  // This visitor leaves no project behind, so unlike the owner it may be forgotten.
  world.disconnect(world.enter_game("first-visitor"));

  // They come in crowds of many new keys, walk a little, and leave to the menu, which saves the world.
  constexpr std::size_t strangers = 3000, crowd = 50;
  for (std::size_t first = 0; first < strangers; first += crowd) {
    std::vector<std::string> keys;
    for (std::size_t stranger = first; stranger < first + crowd; ++stranger)
      keys.push_back(fmt::format("stranger-{:04}", stranger));
    const std::vector<PeerId> peers = world.enter_game(keys);
    // Commands are submitted without waiting for replies, so one tick handles the whole crowd.
    for (const PeerId peer : peers) world.submit(peer, network::SetCharacterInput{.forward = 1.0f});
    world.tick();
    for (const PeerId peer : peers) world.submit(peer, network::ReturnToMenu{});
    world.tick();
    world.disconnect(peers);
  }
  EXPECT_THAT(log.text(), Not(HasSubstr("save failed")));
  const SessionSave save = world.server().capture_session();
  // The one extra is the owner, who is kept because of the project and does not count towards the
  // limit for idle visitors.
  ASSERT_EQ(save.players.size(), max_idle_parked_players + 1);
  EXPECT_EQ(save.players.front().account_subject, "owner");
  EXPECT_EQ(save.players.back().account_subject, fmt::format("stranger-{:04}", strangers - 1));
  const auto is_saved = [&](const std::string& subject) {
    return std::ranges::find(save.players, subject, &persistence::SavedPlayer::account_subject) != save.players.end();
  };
  EXPECT_FALSE(is_saved("first-visitor"));
  // The newest strangers stay and the oldest go. With a limit of 100, for example, stranger-2900
  // to stranger-2999 would be kept and stranger-2899 dropped.
  EXPECT_FALSE(is_saved(fmt::format("stranger-{:04}", strangers - max_idle_parked_players - 1)));
  EXPECT_TRUE(is_saved(fmt::format("stranger-{:04}", strangers - max_idle_parked_players)));

  world.stop();
  value_of(world.start());
  world.enter_game("owner");
  EXPECT_EQ(world.frame(1).project_name, "Hauler");
}

TEST(Saves, ForLeaversAreSpacedOutButNeverForgotten) {
  MenuSaves saves;
  std::vector<std::uint64_t> saved_at;
  for (std::uint64_t tick = 5000; tick < 7000; ++tick) {
    // Eight leavers take turns asking on every tick up to 5699, far more often than saves may be
    // made.
    if (tick < 5700) saves.request(tick % 8);
    if (!saves.take_due(tick).empty()) saved_at.push_back(tick);
  }
  // Three saves go out at once, and the next follows 600 ticks after the first of them. The one at
  // 6200 covers the requests made since 5600, and after it nothing is left to save.
  EXPECT_THAT(saved_at, testing::ElementsAre(5000, 5001, 5002, 5600, 6200));
}

TEST(Saves, ForLeaversAreWrittenInTurnWhileTheWorldGoesOn) {
  TestWorld world;
  std::vector<PeerId> leavers;
  for (const char* account : {"first", "gone", "third", "late"}) leavers.push_back(world.enter_game(account));
  std::vector<std::uint64_t> left_at;
  std::uint64_t let_go_at = 0;
  {
    // Keeps saves from being written until let_go is called. The inner block ends this hold before
    // the save file is read below.
    HeldSaves disk(world.server());
    for (const PeerId leaver : leavers) {
      // After the first three, the fourth save waits for its spacing, and then for room at the writer.
      if (leaver == leavers[3]) world.tick(MenuSaves::spacing_ticks);
      EXPECT_EQ(world.send(leaver, network::ReturnToMenu{}), "ok");
      left_at.push_back(world.session().tick);
    }
    // Leaves before its save is written, so there is nobody to tell, and the others must get their
    // notice all the same.
    world.disconnect(leavers[1]);
    world.tick(50);
    // The world has gone on for 50 ticks, yet no one may be told that it is saved while nothing
    // has reached the disk.
    for (const PeerId leaver : leavers) EXPECT_THAT(world.take_events<network::Notice>(leaver), IsEmpty());
    let_go_at = world.session().tick;
    disk.let_go();
    for (const PeerId leaver : {leavers[0], leavers[2], leavers[3]}) {
      EXPECT_EQ(world.await_notice(leaver), "World saved: New World");
    }
    // Had the hold ended by itself, the silence checked above would prove nothing.
    EXPECT_FALSE(disk.let_go_by_itself());
    const std::vector<std::uint64_t> written = disk.written_ticks();
    ASSERT_EQ(written.size(), 4u);
    // The first three saves hold the ticks at which their players left, although they were written
    // much later, so the state is taken when the player leaves.
    EXPECT_THAT(std::vector(written.begin(), written.begin() + 3), ElementsAre(left_at[0], left_at[1], left_at[2]));
    // The fourth found no room at the writer, so its state was taken only after the writer was let
    // go.
    EXPECT_GT(written[3], let_go_at);
  }
  const SessionSave last =
      value_of(persistence::read_save(world.save_path(), world.save_path().stem().string())).value();
  // All four accounts are in the last save, including the one that disconnected.
  EXPECT_EQ(last.players.size(), 4u);
}

TEST(Saves, ForLeaversStillWaitingWhenTheServerStopsComeWithTheFinalSave) {
  TestWorld world;
  const std::vector<PeerId> leavers = world.enter_game({"first", "second", "third", "fourth"});
  // The fourth waits for its spacing when the stop comes.
  for (const PeerId leaver : leavers) {
    // One leaver per tick: the first three may save at once, and the fourth comes too soon after
    // them.
    world.submit(leaver, network::ReturnToMenu{});
    world.tick();
  }
  world.stop();
  for (const PeerId leaver : leavers) {
    const std::vector<network::Notice> told = world.take_events<network::Notice>(leaver);
    // Exactly one notice each: the final save must answer the one still waiting without telling
    // the others a second time.
    ASSERT_EQ(told.size(), 1u) << leaver;
    EXPECT_EQ(told[0].text, "World saved: New World");
  }
}

TEST(Saves, OneBrokenVehicleDoesNotCostTheWorld) {
  const kit::CapturedLog log;
  TestWorld world;
  set_off(world);
  // There is no vehicle 99, so this player must be saved without an active vehicle instead of
  // pointing at nothing.
  world.player(world.connect("stray")).resumed_vehicle_id = 99;
  // One infinite value in the truck's motion. Only its simulation is left out of the save, while
  // its design and the whole boat are kept.
  world.frame(1).simulation->bodies[0].linear_velocity.x = infinity<float>;
  world.stop();
  EXPECT_THAT(log.text(), HasSubstr("vehicle 1 is kept as a design only: body local linear velocity is not finite"));
  const std::optional<SessionSave> saved = value_of(store_of(world).load());
  ASSERT_TRUE(saved);
  const SessionSave& save = *saved;
  EXPECT_TRUE(!save.projects[0].simulation && save.projects[1].simulation);
  EXPECT_EQ(save.players.at(1).account_subject, "stray");
  EXPECT_EQ(save.players[1].active_vehicle_id, std::nullopt);
}

TEST(Saves, AnEditedVehicleComesBackAsADesign) {
  TestWorld world;
  set_off(world);
  SessionSave save = world.server().capture_session();
  save.atmospheres.clear();
  const persistence::SavedProject boat = save.projects[1];
  // Appends another copy of the boat. The vehicles are numbered from 1 without gaps, so the new
  // size of the list is also the next free id. The returned reference holds only until the next
  // call, which may move the list.
  const auto add = [&]() -> persistence::SavedProject& {
    save.projects.push_back(boat);
    save.projects.back().vehicle_id = save.projects.size();
    return save.projects.back();
  };
  // Each copy is spoiled in one way: a body too far out, an impossible local frame, missing
  // flooding data, a block at an extreme cell and an unknown base. They get the ids 3 to 7 in this
  // order.
  add().simulation->bodies[0].position_local_m.x = 3e38f;
  add().simulation->local_frame = tangent_frame_at({1e300, 0, 0});
  add().simulation->flooding.clear();
  add().grid.blocks.push_back(designs::block("structural", {2'000'000'000, 0, -2'000'000'000}));
  add().base_id = "base:moon";
  // The player's own position is out of range too, and the driver must still be able to enter the
  // game.
  save.players[0].position = {1e300, 0, 0};
  world.stop();
  // Written after the stop, whose final save would otherwise replace the edited one.
  value_of(store_of(world).write(save));

  const kit::CapturedLog log;
  value_of(world.start());
  const PeerId driver = world.enter_game("driver");
  EXPECT_EQ(world.next_snapshot(driver).build_frames.size(), 5u);
  // The truck and the untouched boat go on running, while the vehicles 3 to 6 come back without a
  // simulation.
  for (VehicleId id = 1; id <= 6; ++id) EXPECT_EQ(world.frame(id).simulation.has_value(), id <= 2) << id;
  EXPECT_THAT(log.text(), HasSubstr("saved vehicle runtime cannot be restored: saved compartment topology differs"));
  // The seventh vehicle has no base to stand at, so it stays parked with its account instead of
  // being lost.
  EXPECT_EQ(world.session().parked_projects.at("driver").at(0).base_id, "base:moon");
}

// A server killed while it saves leaves a draft. The next to hold the slot removes it; one that cannot take the slot,
// or holds another, leaves it.
TEST(Saves, AStartRemovesTheDraftThatAKillLeftOfItsOwnSlotOnly) {
  const kit::CapturedLog log;
  TestWorld world;
  const platform::Path draft = persistence::sibling_with_suffix(world.save_path(), "tmp");
  world.stop();
  // Looks like the draft of another slot, which may belong to a server that is still saving.
  const platform::Path others = world.config().session_root / "other.json.tmp";
  kit::write_text(draft, R"({"version":)");
  kit::write_text(others, R"({"version":)");

  value_of(world.start());
  EXPECT_FALSE(platform::file_size(draft));
  EXPECT_TRUE(platform::file_size(others));
  const std::string said = log.text();
  const std::string_view removed = "removed the draft that an interrupted save left";
  EXPECT_NE(said.find(removed), std::string::npos) << said;
  // The first and the last match are the same, so the removal is logged exactly once.
  EXPECT_EQ(said.find(removed), said.rfind(removed)) << said;

  // The world is running and holds the slot, so this draft could be one that it is writing. The
  // second server fails to take the slot and must not clean up.
  kit::write_text(draft, R"({"version":)");
  network::ServerHandle handle;
  EXPECT_THAT(outcome_of(start_server(world.config(), handle)), HasSubstr("is already open in another authority"));
  EXPECT_TRUE(platform::file_size(draft));
}

TEST(Saves, AStartThatCannotGoOnSaysWhyAndLeavesTheFilesAlone) {
  TestWorld world;
  SessionSave save = world.server().capture_session();
  world.stop();
  // Runs again so that it holds its slot while the other starts are tried in the same folder.
  value_of(world.start());

  network::ServerHandle handle;
  const auto start_with = [&](WorldLoad load) {
    ServerConfig config = world.config();
    config.world = std::move(load);
    return outcome_of(start_server(config, handle));
  };
  EXPECT_THAT(start_with(LatestSave{}), HasSubstr("is already open in another authority"));
  EXPECT_THAT(start_with(GivenSlot{"other"}), HasSubstr("requested save slot does not exist"));
  // An id that looks like a path is refused for its form, with a different message from an id that
  // merely does not exist.
  EXPECT_EQ(start_with(GivenSlot{"../x"}), "invalid configured save slot: invalid save slot id");
  // A new world gets a slot of its own, so the running one does not stand in its way.
  EXPECT_EQ(start_with(NewWorld{"Second"}), "ok");

  const SessionStore store = store_of(world);
  // A reward that is off by a single credit is refused on writing, so it never reaches the disk.
  save.contracts[0].reward_credits += 1;
  EXPECT_THAT(outcome_of(store.write(save)), HasSubstr("invalid contract"));
  // A market that is one contract short can be written but not restored, so this fault shows only
  // at the start.
  save.contracts.erase(save.contracts.begin());
  value_of(store.write(save));
  const std::string before = kit::read_text(store.path());
  EXPECT_EQ(outcome_of(world.start()),
            "the saved contract market cannot be restored: it holds 9 contracts instead of 10");
  // The failed start must leave the file as it was, so that the save is still there to look into.
  EXPECT_EQ(kit::read_text(store.path()), before);
}

}  // namespace
}  // namespace game::server
