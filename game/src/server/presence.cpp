/*
 * Moves players and their projects between the live maps of a session and its parked ones. Live
 * players are found by peer id and parked things by account subject, so an account finds them
 * again whatever peer id it comes back with. Admission takes out what departure put in. Each
 * departure ends by trimming the parked players who have nothing but a place to come back to.
 */
#include "server/presence.hpp"

#include "server/capture.hpp"
#include "server/persistence/rules.hpp"
#include "server/restore.hpp"
#include "server/seats.hpp"
#include "support/log.hpp"

namespace game::server {
namespace {

constexpr Logger logger("game::server::session");

void unpark_projects(Session& session, const PlayerState& owner) {
  // The list is taken out of the map before the loop, so a project that is put back below goes
  // into a fresh list and not into the one being walked.
  auto parked = session.parked_projects.extract(owner.account_subject);
  if (!parked) return;
  for (persistence::SavedProject& project : parked.mapped()) {
    if (const BaseSite* base = session.find_base(project.base_id)) {
      // Read before the project is moved from, as the order in which a call's arguments are
      // evaluated is not fixed.
      const VehicleId id = project.vehicle_id;
      session.frames.emplace(id, restore_project(std::move(project), owner.peer_id, *base, session.frames));
    } else {
      logger.warn("project {} stays parked: its base {} is unknown", project.vehicle_id, project.base_id);
      session.parked_projects[owner.account_subject].push_back(std::move(project));
    }
  }
}

void park_projects(Session& session, const PlayerState& owner) {
  for (auto entry = session.frames.begin(); entry != session.frames.end();) {
    BuildFrame& frame = entry->second;
    if (frame.owner_peer_id != owner.peer_id) {
      ++entry;
      continue;
    }
    // Must come before the erase, as leaving a seat looks the vehicle up in `session.frames`. The
    // driver may be someone other than the owner.
    unseat_driver(session, frame);
    session.parked_projects[owner.account_subject].push_back(capture_project(frame));
    entry = session.frames.erase(entry);
  }
}

}  // namespace

void admit_player(Session& session, const network::ConnectedPeer& peer) {
  // Needs at least one base. This place stands if nothing is parked for the account or the saved
  // place is refused.
  PlayerState player = new_player(peer, session.bases.front());
  if (const auto parked = session.parked_players.extract(peer.account_subject)) {
    restore_player(player, parked.mapped().saved);
  }
  unpark_projects(session, player);
  session.players.emplace(peer.id, std::move(player));
}

void drop_player(Session& session, network::PeerId peer) {
  PlayerState& player = session.players.at(peer);
  // Anyone with the invite can come back under ever new keys. Past a save's limit, only their places are forgotten.
  if (session.parked_players.size() + network::ServerHandle::max_peers < persistence::max_list_size) {
    // Captured before `leave_seat` clears `driving` and moves the body, so the player is recorded
    // as still seated.
    session.parked_players.emplace(player.account_subject, ParkedPlayer{capture_player(player), session.tick});
  }
  leave_seat(session, player);
  park_projects(session, player);
  // `player` refers into this map, so the erase waits until its last use.
  session.players.erase(peer);
  // Comes after the projects are parked; otherwise their owner could be counted as idle and
  // forgotten.
  forget_idle_players(session);
}

void forget_idle_players(Session& session) {
  std::vector<std::map<std::string, ParkedPlayer>::iterator> idle;
  for (auto entry = session.parked_players.begin(); entry != session.parked_players.end(); ++entry) {
    const persistence::SavedPlayer& saved = entry->second.saved;
    if (!saved.active_vehicle_id && !session.parked_projects.contains(saved.account_subject)) idle.push_back(entry);
  }
  if (idle.size() <= max_idle_parked_players) return;

  // Among those seen at the same tick, the order of their accounts decides.
  std::ranges::stable_sort(idle, {}, [](const auto& entry) { return entry->second.seen_tick; });
  // With 1030 idle players, 6 are forgotten: indices 0 to 5, the least recently seen.
  const std::size_t forgotten = idle.size() - max_idle_parked_players;
  // Erasing from a map leaves the iterators to its other entries valid, so the collected ones can
  // be used one after another.
  for (std::size_t index = 0; index < forgotten; ++index) session.parked_players.erase(idle[index]);
  logger.debug("forgot where {} players who left were; {} are kept", forgotten, max_idle_parked_players);
}

}  // namespace game::server
