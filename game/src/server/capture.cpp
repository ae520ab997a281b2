/*
 * Copies the running session into the records of a save. Projects are captured first, running and
 * parked ones together, because the players' active vehicles are then checked against that list.
 * Both lists are sorted, so their order does not depend on who is connected and who is parked.
 */
#include "server/capture.hpp"

#include <algorithm>

#include "server/persistence/document.hpp"
#include "server/persistence/saved_vehicle.hpp"
#include "server/persistence/validation.hpp"
#include "support/log.hpp"
#include "support/pool.hpp"

namespace game::server {
namespace {

using namespace persistence;

constexpr Logger logger("game::server::session");

std::vector<SavedProject> capture_projects(const Session& session) {
  // The pool works by index, which the map does not offer, so the frames are first gathered as
  // pointers.
  std::vector<const BuildFrame*> frames;
  for (const auto& [id, frame] : session.frames) frames.push_back(&frame);
  std::vector<SavedProject> projects =
      pool::map(frames.size(), [&](std::size_t index) { return capture_project(*frames[index]); });
  // Parked projects are already in the form of a save and are copied unchanged.
  for (const auto& [subject, parked] : session.parked_projects)
    projects.insert(projects.end(), parked.begin(), parked.end());
  // `capture_players` searches this list by halves and relies on the order.
  std::ranges::sort(projects, {}, &SavedProject::vehicle_id);
  return projects;
}

std::vector<SavedPlayer> capture_players(const Session& session, const std::vector<SavedProject>& projects) {
  std::vector<SavedPlayer> players;
  for (const auto& [subject, parked] : session.parked_players) players.push_back(parked.saved);
  for (const auto& [peer, player] : session.players) players.push_back(capture_player(player));
  for (SavedPlayer& player : players) {
    std::optional<VehicleId>& active = player.active_vehicle_id;
    // An id without a project in the same save would point at nothing, so the player is saved
    // without an active vehicle.
    if (active && !std::ranges::binary_search(projects, *active, {}, &SavedProject::vehicle_id)) active.reset();
  }
  std::ranges::sort(players, {}, &SavedPlayer::account_subject);
  return players;
}

}  // namespace

SessionSave capture_session(const Session& session, const Weather& weather, std::string slot_id) {
  SessionSave save{.world_identity = session.identity,
                   .slot_id = std::move(slot_id),
                   .display_name = session.display_name,
                   .tick = session.tick,
                   .environment_time_offset_s = session.environment_time_offset_s,
                   .credits = session.credits,
                   .owned_base_ids = {session.owned_base_ids.begin(), session.owned_base_ids.end()},
                   .contract_next_sequence = session.contracts.next_sequence(),
                   .contracts = session.contracts.market(),
                   .projects = capture_projects(session),
                   .atmospheres = weather.checkpoints(max_saved_patches)};
  // Filled in last, since it reads the finished `save.projects`.
  save.players = capture_players(session, save.projects);
  return save;
}

SavedPlayer capture_player(const PlayerState& player) {
  // Velocity and yaw are turned from the region's frame into the tangent frame at the player's own
  // position. That frame follows from the saved position alone, so the record need not name a
  // region.
  const FrameChange change(player.region.frame, tangent_frame_at(player.position()));
  return {.account_subject = player.account_subject,
          .position = player.position(),
          .velocity_local_m_s = change.direction(player.body.velocity),
          .facing_yaw_local_rad = change.yaw(player.yaw_rad),
          .active_vehicle_id = player.driving ? player.controlled_vehicle_id() : player.resumed_vehicle_id};
}

SavedProject capture_project(const BuildFrame& frame) {
  SavedProject project{frame.owner_account_subject, frame.vehicle_id, frame.project_name, frame.base_id,
                       frame.design.grid};
  if (!frame.simulation) return project;

  SavedSimulation simulation = capture_simulation(*frame.simulation, frame.region.frame);
  // Checked for each vehicle separately, so an invalid state costs that vehicle its simulation and
  // not the others theirs. The design is already in `project` either way.
  if (const Result<> valid = validate_simulation(simulation); valid) {
    project.simulation = std::move(simulation);
  } else {
    logger.warn("vehicle {} is kept as a design only: {}", frame.vehicle_id, valid.error());
  }
  return project;
}

}  // namespace game::server
