#pragma once

#include <cstdint>
#include <optional>
#include <string>
#include <vector>

#include "support/platform/files.hpp"

namespace game::server::persistence {

struct SessionSave;

inline constexpr std::uint64_t max_save_size = 536'870'912;

/// One row of the listing of saved worlds.
struct SaveGameSummary {
  std::string slot_id;
  std::string display_name;
  std::string saved_at_utc;
  std::uint64_t simulated_seconds = 0;
  std::uint64_t project_count = 0;
};

platform::Path sibling_with_suffix(const platform::Path& path, std::string_view suffix);

/// One save slot: `ID.json`, with the previous good save in `ID.json.bak`, a draft in `ID.json.tmp` and `ID.json.lock`.
class SessionStore {
 public:
  static platform::Path default_root() { return platform::application_data_folder() / "saves"; }

  /// A slot named after the present moment. Neither this nor `open` touches the disk.
  static SessionStore create(platform::Path root);
  static Result<SessionStore> open(platform::Path root, std::string slot_id);

  /// Newest first. One slot that cannot be loaded fails it all, since resuming an older world in silence would be
  /// worse.
  static Result<std::vector<SaveGameSummary>> list(const platform::Path& root);

  const std::string& slot_id() const { return slot_id_; }
  platform::Path path() const { return root_ / (slot_id_ + ".json"); }

  /// Keeps every other server off the slot for as long as the result lives.
  Result<platform::Descriptor> lock() const;

  /// Removes the draft that a server stopped in the middle of a save left behind, and says whether there was one. Only
  /// the holder of the slot's lock may, for only a holder writes drafts.
  Result<bool> remove_draft(const platform::Descriptor& held_lock) const;

  /// The save, or failing that its backup; none if there is neither. It repairs no file.
  Result<std::optional<SessionSave>> load() const;

  /// Stamps, validates and writes. Whenever it is cut short, the last good save can still be loaded.
  Result<> write(SessionSave save) const;

 private:
  SessionStore(platform::Path root, std::string slot_id) : root_(std::move(root)), slot_id_(std::move(slot_id)) {}

  platform::Path draft_path() const { return sibling_with_suffix(path(), "tmp"); }
  Result<> retire_current_save() const;

  platform::Path root_;
  std::string slot_id_;
};

/// The valid document of that slot in one file; none if the file cannot even be looked at.
Result<std::optional<SessionSave>> read_save(const platform::Path& path, std::string_view slot_id);

}  // namespace game::server::persistence
