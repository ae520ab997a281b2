#pragma once

#include <string>
#include <string_view>

#include "server/persistence/model.hpp"

// The text of a save file. Neither direction validates.
namespace game::server::persistence {

/// More than this many weather patches do not fit the payload that holds them.
inline constexpr std::size_t max_saved_patches = 54;

Result<SessionSave> read_document(std::string_view text);
Result<std::string> write_document(const SessionSave& save);

}  // namespace game::server::persistence
