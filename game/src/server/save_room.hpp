// A save that outgrows its size limit can never be written again, and names, links and settings cost no credits. So
// the workshop counts what projects will take up in the file, and stops in good time.
#pragma once

#include <cstdint>
#include <string_view>

#include "server/session.hpp"

namespace game::server {

/// A generous guess at a project's bytes in a save, spawned or not.
std::uint64_t estimate_saved_size(std::string_view project_name, const parts::VehicleGrid& grid);

/// Whether the world's projects, live and parked, may grow by that many bytes.
bool has_room_in_save(const Session& session, std::uint64_t more_bytes);

}  // namespace game::server
