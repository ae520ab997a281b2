#pragma once

#include "server/session.hpp"
#include "server/world/geography.hpp"
#include "server/world/weather.hpp"

namespace game::server {

/// One tick of every character in the game: walking, jumping, falling, swimming, or riding a seat or a deck.
void step_characters(Session& session, const Geography& geography, const Weather& weather);

}  // namespace game::server
