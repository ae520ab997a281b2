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

/// What the blueprints of all accounts together may take up, so that no number of strangers can fill the disk.
struct BlueprintLimits {
  std::size_t max_folders = 1024;  ///< one to an account that has saved a blueprint
  std::uint64_t max_bytes = std::uint64_t{1} << 30;
};

struct ServerConfig {
  WorldLoad world;
  platform::Path session_root = persistence::SessionStore::default_root();
  platform::Path blueprint_root = "blueprints";
  BlueprintLimits blueprint_limits;
};

}  // namespace game::server
