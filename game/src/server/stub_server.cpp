/*
 * Runs the authoritative game one tick at a time and saves it. Connections come first in a tick,
 * then commands, regions and weather, vehicles, characters, contracts, saving and at last the
 * snapshots, each working on the session as the steps before left it. Saves go to a writer as
 * captured copies, and their outcomes are collected by run_persistence and told to the players who
 * asked for them. finish() ends the sequence with one last save.
 */
#include "server/stub_server.hpp"

#include <algorithm>

#include "server/capture.hpp"
#include "server/character_step.hpp"
#include "server/commands/handlers.hpp"
#include "server/presence.hpp"
#include "server/snapshot/snapshots.hpp"
#include "server/vehicle_phases.hpp"
#include "support/log.hpp"
#include "support/stopwatch.hpp"

namespace game::server {
namespace {

constexpr Logger logger("game::server");
// At 20 ms a tick this is one minute. Ticks continue from the save, so a world resumed at tick
// 2,900 autosaves after 100 ticks.
constexpr std::uint64_t autosave_period_ticks = 3000;

template <class Phase>
float timed(const Phase& phase) {
  const Stopwatch stopwatch;
  phase();
  return static_cast<float>(stopwatch.elapsed_ms());
}

}  // namespace

// The initializers read session_, not the parameter, which has been moved from by then. That
// relies on session_ being declared before geography_. The handle is kept as a pointer and must
// outlive the server.
StubServer::StubServer(Session session, Weather weather, SaveSlot slot, BlueprintShelf blueprints,
                       network::ServerHandle& handle)
    : session_(std::move(session)),
      geography_(worldgen::planet_inhabited(session_.identity.simulation_seed), session_.bases),
      weather_(std::move(weather)),
      slot_(std::move(slot)),
      blueprints_(std::move(blueprints)),
      handle_(&handle),
      events_(handle) {}

void StubServer::tick(std::uint64_t dropped_ticks) {
  const Stopwatch stopwatch;
  network::ServerPerformanceSnapshot took{.dropped_ticks = dropped_ticks};
  // Raised first, so that everything below, from the autosave to the snapshot period, sees the new
  // number.
  ++session_.tick;

  // Connections and resent events are not timed apart; they count only towards total_tick_ms.
  follow_connections();
  events_.resend_waiting();
  took.commands_ms = timed([&] { dispatch_commands(); });

  took.geography_prepare_ms = timed([&] { refresh_simulation_regions(session_, geography_, weather_); });
  took.weather_ms = timed(
      [&] { weather_.advance_around(active_tiles(session_), static_cast<float>(session_.environment_time_s())); });

  // Built anew each tick, after the regions are refreshed, because it keeps pointers to the frames
  // and to the roads of their regions.
  VehiclePhases vehicles(session_, geography_, weather_);
  took.vehicle_systems_ms = timed([&] { vehicles.run_systems(); });
  took.vehicle_environment_forces_ms = timed([&] { vehicles.gather_environment_forces(); });
  took.vehicle_physics_ms = timed([&] { vehicles.integrate(); });
  took.vehicle_collision_ms = timed([&] { vehicles.resolve_collisions(); });

  took.characters_ms = timed([&] { step_characters(session_, geography_, weather_); });
  took.contracts_ms = timed([&] { run_contracts(); });
  took.persistence_enqueue_ms = timed([&] { run_persistence(); });
  // This tick's total is not known until the snapshots are out, so players get the timings of the
  // tick before.
  took.snapshot_encode_ms = timed([&] { send_snapshots(session_, weather_, last_tick_, *handle_); });

  took.cached_planet_regions = geography_.region_count();
  took.cached_atmosphere_patches = weather_.patch_count();
  took.total_tick_ms = static_cast<float>(stopwatch.elapsed_ms());
  last_tick_ = took;
}

/// Leavers go first, because a newcomer may be the same account on a new connection.
void StubServer::follow_connections() {
  const std::vector<network::ConnectedPeer> connected = handle_->connected_peers();
  for (auto entry = session_.players.begin(); entry != session_.players.end();) {
    // Steps past the entry first, since drop_player may erase it and so invalidate an iterator
    // that still points there.
    const network::PeerId peer = (entry++)->first;
    // The binary search needs connected_peers() to be sorted by id.
    if (std::ranges::binary_search(connected, peer, {}, &network::ConnectedPeer::id)) continue;
    drop_player(session_, peer);
    commands_.remove_peer(peer);
    events_.remove_peer(peer);
  }
  for (const network::ConnectedPeer& peer : connected) {
    if (session_.players.contains(peer.id)) continue;
    admit_player(session_, peer);
    commands_.add_peer(peer.id, peer.account_subject);
    events_.add_peer(peer.id);
    events_.send(peer.id, network::Joined{peer.id, session_.identity});
  }
}

void StubServer::dispatch_commands() {
  for (network::ReceivedClientCommand& received : handle_->receive_commands()) {
    // Noted before the move, since the notice needs it if the command is refused.
    const network::PeerId sender = received.peer_id;
    if (!commands_.enqueue(std::move(received))) events_.notify(sender, "Too many commands are waiting");
  }

  commands_.run([&](const network::ReceivedClientCommand& received) {
    // at() throws for an unknown peer. follow_connections has run by now and told the scheduler to
    // remove those who left.
    CommandContext context{session_, session_.players.at(received.peer_id), events_, blueprints_};
    handle_command(context, received.command);
    if (context.wants_save) menu_saves_.request(received.peer_id);
    return context.work;
  });
  save_for_leavers();
}

void StubServer::save_for_leavers() {
  // Called after the commands have run, so the save holds what the leavers just did. One save
  // serves all who are due.
  std::set<network::PeerId> leavers = menu_saves_.take_due(session_.tick);
  if (leavers.empty()) return;
  // The world goes on while a leaver's save is written, for waiting on a save this size would freeze every player.
  Result<std::future<Result<>>> queued = slot_.writer->queue_save(capture_session());
  // A save that could not be queued has no future to wait for, so its failure is told at once.
  if (!queued) return tell_leavers({std::move(leavers), std::unexpected(queued.error())});
  menu_saves_.handed_over(std::move(leavers), std::move(*queued));
}

void StubServer::tell_leavers(const MenuSaves::Written& written) {
  if (!written.outcome) logger.warn("session save failed: {}", written.outcome.error());
  notify_leavers(written.leavers, written.outcome);
}

void StubServer::notify_leavers(const std::set<network::PeerId>& leavers, const Result<>& outcome) {
  for (const network::PeerId peer : leavers) {
    events_.notify(peer, outcome ? "World saved: " + session_.display_name : "The world could not be saved");
  }
}

void StubServer::run_contracts() {
  for (const contracts::Contract* changed : session_.contracts.advance(session_.tick)) {
    events_.broadcast(network::ContractUpdated{changed->id, changed->status});
  }
  cargo_.run(session_, events_);
}

void StubServer::run_persistence() {
  if (const auto error = slot_.writer->take_autosave_error()) logger.warn("session autosave failed: {}", *error);
  // Stands before the autosave check, which returns on nearly every tick, so that leavers do not
  // wait a minute for their answer.
  for (const MenuSaves::Written& written : menu_saves_.take_written()) tell_leavers(written);
  if (session_.tick % autosave_period_ticks != 0) return;
  // Only a refusal to take the save shows up here; take_autosave_error above reports on autosaves
  // submitted earlier.
  if (const Result<> submitted = slot_.writer->submit_autosave(capture_session()); !submitted) {
    logger.warn("session autosave failed at {}: {}", slot_.store.path().string(), submitted.error());
  }
}

persistence::SessionSave StubServer::capture_session() const {
  return server::capture_session(session_, weather_, slot_.store.slot_id());
}

/// The final save is written after every save handed over before it, so every leaver hears how theirs went. Those
/// whose save was still to come have it in the final one, and hear how that went.
Result<> StubServer::finish() {
  // These leavers have no save of their own in the queue, so take_written below would not name
  // them and they would hear nothing.
  const std::set<network::PeerId> waiting = menu_saves_.take_waiting();
  const Result<> saved = with_context("final session save failed", slot_.writer->finish(capture_session()));
  for (const MenuSaves::Written& written : menu_saves_.take_written()) tell_leavers(written);
  notify_leavers(waiting, saved);
  constexpr Logger lifecycle("game::server::lifecycle");
  saved ? lifecycle.info("session saved at {}", slot_.store.path().string()) : lifecycle.warn("{}", saved.error());
  return saved;
}

}  // namespace game::server
