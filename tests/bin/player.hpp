#pragma once

#include <string>
#include <string_view>

#include "admission_fixtures/signing_key.hpp"
#include "network/commands.hpp"
#include "network_fixtures/client.hpp"
#include "network_fixtures/snapshot_view.hpp"
#include "server_process.hpp"
#include "support/functional.hpp"

namespace game::bin {

/// Someone at a game client, in the game once made.
class Player {
 public:
  Player(ServerProcess& server, const engine::admission::SigningKey& key);

  void send(const engine::network::ClientCommand& command);

  /// A command's body as a client might write it, whether the server can read it or not.
  void send_text(std::string_view body);

  /// Back from the menu.
  void enter_game();

  /// Takes in what the server sends, for at most a minute of the game's time.
  void await(FunctionRef<bool()> done);
  void await_event(std::string_view text);

  void walk_to(const glm::vec3& target, float within_m);

  const engine::network::BuildFrameView& vehicle() const { return view.build_frames.at(0); }

  engine::network::WorldIdentity world_identity;
  engine::network::SnapshotView view;
  std::string events;

 private:
  engine::network::Client client_;
};

}  // namespace game::bin
