/*
 * Builds and sends each player's snapshot. What everyone shares is assembled once, with contracts
 * and bases already encoded; each viewer then gets a copy, on which its own surroundings are
 * filled in and ranked vehicles are appended while they fit. Viewers are handled through the pool,
 * tied to their results by index, and the sending follows in a plain loop.
 */
#include "server/snapshot/snapshots.hpp"

#include "network/snapshot.hpp"
#include "server/snapshot/frame_payloads.hpp"
#include "server/snapshot/weather.hpp"
#include "support/log.hpp"
#include "support/pool.hpp"

namespace game::server {
namespace {

constexpr Logger logger("game::server::snapshot");
constexpr std::uint64_t snapshot_period_ticks = 2;
// Tested only on ticks that send a snapshot, so it has to be a multiple of snapshot_period_ticks.
// 10 means every fifth snapshot, while 5 would still go out just on ticks 10, 20, 30.
constexpr std::uint64_t regional_weather_period_ticks = 10;

/// The part of a snapshot that is the same for everyone.
network::Snapshot common_snapshot(const Session& session, const network::ServerPerformanceSnapshot& last_tick) {
  std::vector<network::BaseStateSnapshot> bases;
  // Taken by reference because the sale flag compares addresses; a copy would never equal
  // next_base_for_sale().
  for (const BaseSite& base : session.bases) {
    bases.push_back({base.definition, session.owns(base), &base == session.next_base_for_sale()});
  }
  return {.tick = session.tick,
          .credits = session.credits,
          .contracts = json::Encoded(session.contracts.market()),
          .bases = json::Encoded(bases),
          .last_tick_ms = last_tick.total_tick_ms,
          .server_performance = last_tick};
}

// Expresses the player in the viewer's region frame, as the two may stand in regions with
// different frames. Position, velocity and yaw each need their own conversion.
network::CharacterSnapshot character_snapshot(const PlayerState& player, const PlayerState& viewer) {
  const FrameChange change(player.region.frame, viewer.region.frame);
  return {.peer_id = player.peer_id,
          .position_local_m = change.point(player.body.position),
          .velocity_local_m_s = change.direction(player.body.velocity),
          .yaw_local_rad = change.yaw(player.yaw_rad),
          .grounded = player.body.grounded,
          .support_entity = player.body.support_entity,
          .submerged = player.body.submerged,
          .controlled_vehicle_id = player.controlled_vehicle_id()};
}

void add_own_view(network::Snapshot& snapshot, const Session& session, const Weather& weather,
                  const PlayerState& viewer) {
  snapshot.local_frame = {viewer.region.frame.origin};
  snapshot.local_frame_revision = viewer.region.revision;
  snapshot.in_game = viewer.in_game;
  snapshot.controlled_vehicle_id = viewer.controlled_vehicle_id();

  const planet::GeodeticCoord here = place_of(viewer.position());
  // The viewer is not left out: once in the game, it is in this list as well as in
  // snapshot.character.
  for (const auto& [peer, player] : session.players) {
    if (player.in_game && surface_distance_m(here, place_of(player.position())) <= interest_radius_m) {
      snapshot.characters.push_back(character_snapshot(player, viewer));
    }
  }

  // A viewer still outside the game gets the characters nearby, but no world, character or
  // regional weather.
  if (!viewer.in_game) return;
  snapshot.world = world_snapshot(session, weather, viewer);
  snapshot.character = character_snapshot(viewer, viewer);
  if (session.tick % regional_weather_period_ticks == 0)
    snapshot.regional_weather = regional_weather_snapshot(weather, viewer);
}

/// With as many of the frames, from the front, as fit.
std::string encode_with_frames(network::Snapshot& snapshot, const FramePayloads& frames) {
  std::string without_frames = json::write(snapshot);
  // Starts from the size with an empty frame list, so each frame adds its text and, after the
  // first, a comma: 1,000 bytes with frames of 300 and 200 become 1,300, then 1,501.
  std::size_t size = without_frames.size();
  if (size > network::max_snapshot_size) logger.error("non-vehicle snapshot payload exceeds the transport frame limit");

  for (const auto& frame : frames) {
    const std::size_t comma_size = snapshot.build_frames.empty() ? 0 : 1;
    // Stops at the first frame that does not fit, even if a smaller one follows, so that a less
    // interesting vehicle is never shown in its place.
    if (size + comma_size + frame.text().size() > network::max_snapshot_size) break;
    size += comma_size + frame.text().size();
    snapshot.build_frames.push_back(frame);
  }
  if (snapshot.build_frames.empty()) return without_frames;

  json::Writer writer;
  writer.reserve(size);
  json::write_value(writer, snapshot);
  return std::move(writer).finish();
}

}  // namespace

void send_snapshots(const Session& session, const Weather& weather, const network::ServerPerformanceSnapshot& last_tick,
                    network::ServerHandle& handle) {
  if (session.tick % snapshot_period_ticks != 0 || session.players.empty()) return;

  std::vector<const PlayerState*> viewers;
  for (const auto& [peer, player] : session.players) viewers.push_back(&player);
  const network::Snapshot common = common_snapshot(session, last_tick);
  const std::vector<FramePayloads> frames = interested_build_frames(session, viewers);

  std::vector<std::string> encoded = pool::map(viewers.size(), [&](std::size_t index) {
    network::Snapshot snapshot = common;
    add_own_view(snapshot, session, weather, *viewers[index]);
    return encode_with_frames(snapshot, frames[index]);
  });
  for (std::size_t index = 0; index < viewers.size(); ++index) {
    handle.try_send_snapshot_to(viewers[index]->peer_id, std::move(encoded[index]));
  }
}

}  // namespace game::server
