#pragma once

namespace engine {}

// The server is written in the engine's terms, and says `planet::` for `engine::planet::`.
namespace game::server {
using namespace engine;
}
