/*
 * Plays a client by hand: commands go out at once, but after joining, frames are taken in only
 * inside await. Each snapshot replaces the view, and the body of any other frame is added to
 * events. Between two awaits the view therefore stays as old as the last frame read.
 */
#include "player.hpp"

#include "kit/results.hpp"
#include "network/events.hpp"

namespace game::bin {

using namespace engine::network;
using kit::value_of;

Player::Player(ServerProcess& server, const engine::admission::SigningKey& key)
    : client_(value_of(Client::join(server.invite(), key))) {
  // The first frame has to be the Joined event, whose world identity enter_game sends back.
  const Frame first = value_of(client_.receive());
  world_identity = std::get<Joined>(value_of(json::read<ServerEvent>(first.body))).world_identity;
  enter_game();
}

void Player::enter_game() {
  send(StartSandbox{world_identity});
  await([&] { return view.in_game; });
}

void Player::send(const ClientCommand& command) { value_of(client_.send(command)); }

void Player::send_text(std::string_view body) { value_of(client_.send(FrameKind::Command, body)); }

void Player::await(FunctionRef<bool()> done) {
  // The condition is tested before any frame is read, so what has already arrived counts.
  for (int frames = 0; !done(); ++frames) {
    ensure(frames < 1500, "it did not come about; the events were: " + events);
    const Frame frame = value_of(client_.receive());
    if (frame.kind == FrameKind::Snapshot) {
      view = value_of(read_snapshot(frame.body));
    } else {
      events += frame.body;
    }
  }
}

void Player::await_event(std::string_view text) {
  // Events are kept from the start, so a text from an earlier answer is found at once.
  await([&] { return events.contains(text); });
}

void Player::walk_to(const glm::vec3& target, float within_m) {
  await([&] {
    // Slowing down on the way in gets there even when the snapshots come late.
    const glm::vec2 way = xz(target - view.character->position_local_m);
    // Sent anew for each frame, as the way changes. At 2.5 m forward is 0.5, and a yaw of 0 faces
    // along positive z.
    send(SetCharacterInput{.forward = glm::length(way) / 5.0f, .yaw_rad = std::atan2(way.x, way.y)});
    return glm::length(way) < within_m;
  });
  // Without this the last input would still stand.
  send(SetCharacterInput{});
}

}  // namespace game::bin
