#pragma once

#include <string>
#include <variant>

#include "server/persistence/store.hpp"

namespace game::server {

/// The newest save, or a first world when there is none.
struct LatestSave {};

struct NewWorld {
  std::string name;
};

struct GivenSlot {
  std::string slot_id;
};

using WorldLoad = std::variant<LatestSave, NewWorld, GivenSlot>;

struct ServerConfig {
  WorldLoad world;
  platform::Path session_root = persistence::SessionStore::default_root();
  platform::Path blueprint_root = "blueprints";
};

}  // namespace game::server
