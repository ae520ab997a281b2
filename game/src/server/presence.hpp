#pragma once

#include "server/session.hpp"

// Players coming and going with their connections.
namespace game::server {

/// Makes a player for the peer, in the menu and where the account last was, and brings the account's projects back.
void admit_player(Session& session, const network::ConnectedPeer& peer);

/// Parks the player and their projects.
void drop_player(Session& session, network::PeerId peer);

}  // namespace game::server
