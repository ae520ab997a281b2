/*
 * Keeps each save slot as a JSON file with one backup beside it. A write validates the save, puts
 * the whole text in a draft, moves a valid current file to the backup name and then renames the
 * draft into place. Loading tries the current file first and turns to the backup when that one is
 * missing or invalid. The listing derives slot ids from file names and loads the slots in full.
 */
#include "server/persistence/store.hpp"

#include <algorithm>
#include <set>

#include "server/persistence/document.hpp"
#include "support/log.hpp"
#include "support/text.hpp"
#include "support/utc.hpp"

namespace game::server::persistence {
namespace {

using platform::IoError;
using platform::Path;

constexpr Logger logger("game::server::persistence::store");
constexpr std::size_t max_slot_id_size = 80;
// Integer division by this drops the unfinished second: 149 ticks are listed as 2 seconds.
constexpr std::uint64_t saved_ticks_per_second = 50;

Result<> check_size(std::uint64_t size) {
  if (size > max_save_size) return failure("save is {} bytes; maximum supported size is {} bytes", size, max_save_size);
  return {};
}

Result<SessionSave> decode_valid_save(ByteView document, std::string_view slot_id) {
  SessionSave save = QM_TRY(read_document(text_of(document)));
  QM_TRY(save.validate(slot_id));
  return save;
}

bool strip_suffix(std::string& name, std::string_view suffix) {
  if (!name.ends_with(suffix)) return false;
  name.resize(name.size() - suffix.size());
  return true;
}

/// The slot that a save or its backup is named for.
std::optional<std::string> slot_named_by(std::string file_name) {
  // The backup ending goes first, so a.json and a.json.bak both give a. Drafts and lock files,
  // such as a.json.tmp, do not end in .json and give nothing.
  strip_suffix(file_name, ".bak");
  if (!text::is_utf8(file_name) || !file_name.ends_with(".json")) return std::nullopt;
  while (strip_suffix(file_name, ".json")) continue;
  return file_name;
}

}  // namespace

Path sibling_with_suffix(const Path& path, std::string_view suffix) {
  return path.parent_path() / fmt::format("{}.{}", path.filename().string(), suffix);
}

Result<std::optional<SessionSave>> read_save(const Path& path, std::string_view slot_id) {
  const platform::IoResult<std::uint64_t> size = platform::file_size(path);
  if (!size) return std::nullopt;
  QM_TRY(check_size(*size));
  const Bytes document = QM_TRY(platform::read_file(path, max_save_size));
  return QM_TRY(decode_valid_save(document, slot_id));
}

SessionStore SessionStore::create(Path root) {
  const UtcTime now = UtcTime::now();
  // Nanoseconds are padded to nine digits, so the id has a fixed length, as in
  // 20300102-030405-000000042. It uses only characters that open accepts.
  return {std::move(root), fmt::format("{}-{:09}", now.format("%Y%m%d-%H%M%S"), now.nanoseconds)};
}

Result<SessionStore> SessionStore::open(Path root, std::string slot_id) {
  const auto is_allowed = [](char letter) {
    return text::is_ascii_alphanumeric(letter) || letter == '_' || letter == '-';
  };
  // The id becomes part of a file name, so dots and slashes are refused: it can neither point
  // outside the root nor bring its own .json ending, which slot_named_by would strip.
  if (slot_id.empty() || slot_id.size() > max_slot_id_size || !std::ranges::all_of(slot_id, is_allowed)) {
    return failure("invalid save slot id");
  }
  return SessionStore(std::move(root), std::move(slot_id));
}

Result<std::vector<SaveGameSummary>> SessionStore::list(const Path& root) {
  std::vector<SaveGameSummary> rows;
  if (!platform::file_size(root)) return rows;

  std::set<std::string> slot_ids;
  for (const Path& entry : QM_TRY(platform::list_folder(root))) {
    if (const auto slot_id = slot_named_by(entry.filename())) slot_ids.insert(*slot_id);
  }
  for (const std::string& slot_id : slot_ids) {
    const SessionStore store = QM_TRY(open(root, slot_id));
    const auto save = QM_TRY(with_context(fmt::format("save slot {} is corrupt", text::quoted(slot_id)), store.load()));
    if (!save) continue;
    rows.push_back(
        {slot_id, save->display_name, save->saved_at_utc, save->tick / saved_ticks_per_second, save->projects.size()});
  }
  // The stamps are compared as text, which follows time order as long as they share one RFC 3339
  // form. Equal stamps stay in ascending slot id order, which the set gave them.
  std::ranges::stable_sort(rows, std::greater(), &SaveGameSummary::saved_at_utc);
  return rows;
}

// The lock sits on a file of its own because write renames the save itself, and a lock on that
// would move away with the old file.
Result<platform::Descriptor> SessionStore::lock() const {
  platform::Descriptor file = QM_TRY(platform::open_lock_file(sibling_with_suffix(path(), "lock")));
  QM_TRY(with_context(fmt::format("save slot {} is already open in another authority", slot_id_),
                      platform::try_lock(file)));
  return file;
}

Result<bool> SessionStore::remove_draft(const platform::Descriptor&) const {
  const Path draft = draft_path();
  if (!platform::file_size(draft)) return false;
  QM_TRY(with_context(fmt::format("could not remove the unfinished draft {}", draft.string()),
                      platform::remove_file(draft)));
  return true;
}

Result<std::optional<SessionSave>> SessionStore::load() const {
  Result<std::optional<SessionSave>> primary = read_save(path(), slot_id_);
  if (primary && *primary) return primary;

  Result<std::optional<SessionSave>> backup = read_save(sibling_with_suffix(path(), "bak"), slot_id_);
  if (primary) {
    if (backup && *backup) logger.warn("recovered missing save {} from backup", path().string());
    return backup;
  }
  if (!backup) return failure("primary save is invalid: {}; backup is invalid: {}", primary.error(), backup.error());
  // A bad primary without a backup is an error, not none, so that a damaged slot is not mistaken
  // for an empty one.
  if (!*backup) return failure("primary save is invalid: {}", primary.error());
  logger.warn("primary save is invalid: {}", primary.error());
  logger.warn("recovered save {} from backup", path().string());
  return backup;
}

Result<> SessionStore::write(SessionSave save) const {
  save.version = current_save_version;
  save.slot_id = slot_id_;
  save.saved_at_utc = UtcTime::now().to_rfc3339();
  QM_TRY(save.validate(slot_id_));
  QM_TRY(platform::create_folders(root_));

  const Path draft = draft_path();
  {
    // The scope frees the text, which may reach 512 MiB, before retire_current_save reads the old
    // file into memory.
    const std::string document = QM_TRY(write_document(save));
    QM_TRY(check_size(document.size()));
    QM_TRY(platform::write_file(draft, bytes_of(document)));
  }
  QM_TRY(retire_current_save());

  const platform::IoResult<> published = platform::rename_file(draft, path());
  // If the old save was retired but the draft could not take its place, the backup goes back to
  // the main name. A bad save still there is left alone.
  if (!published && !platform::file_size(path())) platform::rename_file(sibling_with_suffix(path(), "bak"), path());
  platform::flush_folder(root_);
  QM_TRY(published);
  return {};
}

/// A valid save becomes the backup, and one that is known to be bad is left to be replaced. A save that cannot be read
/// just now may be the best there is, so that stops the write.
Result<> SessionStore::retire_current_save() const {
  const platform::IoResult<Bytes> document = platform::read_file(path(), max_save_size);
  if (!document) {
    const IoError::Kind kind = document.error().kind;
    if (kind == IoError::Kind::NotFound || kind == IoError::Kind::TooLarge) return {};
    return failure("{}", document.error());
  }
  if (decode_valid_save(*document, slot_id_)) QM_TRY(platform::rename_file(path(), sibling_with_suffix(path(), "bak")));
  return {};
}

}  // namespace game::server::persistence
