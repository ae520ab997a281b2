#pragma once

#include <string>

#include "server/session.hpp"
#include "server/world/weather.hpp"

// From the running game to the records of a save. Whatever has happened in the game, they pass validation.
namespace game::server {

/// Two captures of the same state are equal.
persistence::SessionSave capture_session(const Session& session, const Weather& weather, std::string slot_id);

persistence::SavedPlayer capture_player(const PlayerState& player);

/// A vehicle whose state could not be saved is kept as its design, with a warning.
persistence::SavedProject capture_project(const BuildFrame& frame);

}  // namespace game::server
