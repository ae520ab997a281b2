#include "server/save_room.hpp"

namespace game::server {
namespace {

/// Of the 512 MiB that a save may have, the weather can take 171 and the players 60.
constexpr std::uint64_t room_for_projects = 192 << 20;

constexpr std::uint64_t size_of_project = 4096;

/// A block, a link or a setting. Each is spread over many indented lines.
constexpr std::uint64_t size_of_entry = 512;

/// Every byte may need a backslash.
std::uint64_t size_of_text(std::string_view text) { return 2 * text.size(); }

}  // namespace

std::uint64_t estimate_saved_size(std::string_view project_name, const parts::VehicleGrid& grid) {
  std::uint64_t size = size_of_project + size_of_text(project_name);
  size += size_of_entry * (grid.blocks.size() + grid.logic_links.size() + grid.part_configurations.size());
  for (const auto& [cell, values] : grid.part_configurations) {
    for (const auto& [name, value] : values) size += size_of_entry + size_of_text(name);
  }
  return size;
}

bool has_room_in_save(const Session& session, std::uint64_t more_bytes) {
  std::uint64_t size = more_bytes;
  for (const auto& [id, frame] : session.frames) size += estimate_saved_size(frame.project_name, frame.design.grid);
  for (const auto& [subject, projects] : session.parked_projects) {
    for (const persistence::SavedProject& each : projects) size += estimate_saved_size(each.project_name, each.grid);
  }
  return size <= room_for_projects;
}

}  // namespace game::server
