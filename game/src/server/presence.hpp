#pragma once

#include "server/session.hpp"

// Players coming and going with their connections.
namespace game::server {

/// Makes a player for the peer, in the menu and where the account last was, and brings the account's projects back.
void admit_player(Session& session, const network::ConnectedPeer& peer);

/// Anyone with the invite can come and go under ever new keys. Of the parked players who own no project and sit in no
/// vehicle, and so hold no more than a place to come back to, this many are kept; the least recently seen go first.
inline constexpr std::size_t max_idle_parked_players = 1024;

/// Parks the player and their projects.
void drop_player(Session& session, network::PeerId peer);

void forget_idle_players(Session& session);

}  // namespace game::server
