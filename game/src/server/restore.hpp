#pragma once

#include "server/session.hpp"

// From the records of a save to the running game. They have passed validation, but may still have been edited.
namespace game::server {

/// In the menu, beside the starter base.
PlayerState new_player(const network::ConnectedPeer& peer, const BaseSite& starter_base);

/// A place that no game could have led to is passed over.
void restore_player(PlayerState& player, const persistence::SavedPlayer& saved);

/// A vehicle whose state no longer fits its design, or is absurd, comes back to its base as a design, with a warning.
BuildFrame restore_project(persistence::SavedProject project, network::PeerId owner, const BaseSite& base,
                           const BuildFrames& others);

}  // namespace game::server
