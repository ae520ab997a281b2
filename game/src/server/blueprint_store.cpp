/*
 * Keeps each account's blueprints as JSON files in a folder of its own, under limits that all
 * accounts share. `BlueprintShelf::count` tallies folders and bytes from the disk; each store then
 * points at that shelf, and `save` checks the totals before it writes and updates them as it goes.
 * The shelf must therefore outlive its stores.
 */
#include "server/blueprint_store.hpp"

#include <algorithm>

#include "support/crypto.hpp"
#include "support/percent.hpp"
#include "support/text.hpp"

namespace game::server {
namespace {

constexpr std::string_view extension = ".json";
constexpr std::string_view folder_prefix = "account-";
constexpr std::uint64_t max_file_size = 32 << 20;

bool is_usable_name(std::string_view name) {
  return !name.empty() && name.size() <= BlueprintStore::max_name_size && text::is_utf8(name) &&
         !text::has_control_characters(name);
}

/// Encoding leaves no separator in a name, and the longest name still fits the file system's 255 bytes.
std::string file_name_of(std::string_view name) {
  // In the worst case each of the 80 bytes becomes three characters, and 240 plus 5 for the
  // extension makes 245.
  std::string file_name;
  percent::append_encoded(file_name, name);
  return file_name.append(extension);
}

std::optional<std::string> name_in(const std::string& file_name) {
  if (!file_name.ends_with(extension)) return std::nullopt;
  std::string name = percent::decode(std::string_view(file_name).substr(0, file_name.size() - extension.size()));
  // Only the spelling that `file_name_of` would write is accepted, so a listed name leads back to
  // its own file and no two files share one.
  return is_usable_name(name) && file_name_of(name) == file_name ? std::optional(name) : std::nullopt;
}

/// Sorted, and none when there is no folder.
Result<std::optional<std::vector<std::string>>> names_in(const platform::Path& folder) {
  std::vector<std::string> found;
  auto entries = platform::list_folder(folder);
  if (!entries && entries.error().kind == platform::IoError::Kind::NotFound) return std::nullopt;
  for (const platform::Path& entry : QM_TRY(std::move(entries))) {
    if (std::optional<std::string> name = name_in(entry.filename())) found.push_back(*std::move(name));
  }
  // `save` looks names up with a binary search, which needs this order.
  std::ranges::sort(found);
  return found;
}

}  // namespace

Result<BlueprintShelf> BlueprintShelf::count(platform::Path root, BlueprintLimits limits) {
  BlueprintShelf shelf{.root = std::move(root), .limits = limits};
  auto folders = platform::list_folder(shelf.root);
  // A root that does not exist yet is an empty shelf, not a failure.
  if (!folders && folders.error().kind == platform::IoError::Kind::NotFound) return shelf;
  for (const platform::Path& folder : QM_TRY(std::move(folders))) {
    if (!folder.filename().string().starts_with(folder_prefix)) continue;
    const std::optional<std::vector<std::string>> names = QM_TRY(names_in(folder));
    if (!names) continue;
    ++shelf.folders;
    // Files whose names `name_in` rejects are left out of the total.
    for (const std::string& name : *names) shelf.bytes += QM_TRY(platform::file_size(folder / file_name_of(name)));
  }
  return shelf;
}

// The hash gives every subject a folder name of the same length, 64 hex digits, whatever
// characters it contains.
BlueprintStore::BlueprintStore(BlueprintShelf& shelf, std::string_view account_subject)
    : shelf_(&shelf),
      folder_(shelf.root / (std::string(folder_prefix) + to_hex(crypto::sha256(bytes_of(account_subject))))) {}

Result<platform::Path> BlueprintStore::path_of(std::string_view name) const {
  if (!is_usable_name(name)) return failure("a name is 1 to {} bytes without control characters", max_name_size);
  return folder_ / file_name_of(name);
}

Result<> BlueprintStore::save(const parts::VehicleBlueprint& blueprint) const {
  // Everything that can refuse the blueprint comes before the first write, so a refusal leaves the
  // disk and the totals alone.
  const std::string document = QM_TRY(blueprint.to_json_pretty());
  const platform::Path path = QM_TRY(path_of(blueprint.name));
  const std::optional<std::vector<std::string>> kept = QM_TRY(names_in(folder_));
  const bool replaces = kept && std::ranges::binary_search(*kept, blueprint.name);
  // With 256 blueprints kept, a new name is refused but an existing one can still be replaced.
  if (kept && kept->size() >= max_blueprints && !replaces) {
    return failure("an account keeps at most {} blueprints", max_blueprints);
  }
  const BlueprintLimits& limits = shelf_->limits;
  if (!kept && shelf_->folders >= limits.max_folders) {
    return failure("the server keeps the blueprints of at most {} accounts", limits.max_folders);
  }
  const std::uint64_t replaced_bytes = replaces ? QM_TRY(platform::file_size(path)) : 0;
  // Replacing 300 bytes with 200 on a shelf of 1000 gives 900. The `min` keeps the unsigned
  // subtraction from wrapping if the file is larger than the whole count.
  const std::uint64_t bytes = shelf_->bytes - std::min(shelf_->bytes, replaced_bytes) + document.size();
  // A document no larger than the one it replaces is accepted even over the limit, so a shelf that
  // is too full can still shrink.
  if (bytes > limits.max_bytes && document.size() > replaced_bytes) {
    return failure("the blueprints of all accounts may take up at most {} bytes", limits.max_bytes);
  }

  QM_TRY(platform::create_folders(folder_));
  // Counted before the file is written, because the folder stays even if that write fails.
  if (!kept) ++shelf_->folders;
  QM_TRY(platform::replace_file(path, bytes_of(document)));
  shelf_->bytes = bytes;
  return {};
}

Result<parts::VehicleBlueprint> BlueprintStore::load(std::string_view name) const {
  const platform::IoResult<Bytes> document = platform::read_file(QM_TRY(path_of(name)), max_file_size);
  if (document) return parts::VehicleBlueprint::from_json(text_of(*document));
  if (document.error().kind == platform::IoError::Kind::NotFound)
    return failure("you have none named {}", text::quoted(name));
  return failure("{}", document.error());
}

Result<std::vector<std::string>> BlueprintStore::names() const {
  // An account that has never saved has no folder and gets an empty list.
  return QM_TRY(names_in(folder_)).value_or(std::vector<std::string>{});
}

}  // namespace game::server
