#include "server/blueprint_store.hpp"

#include <algorithm>

#include "support/crypto.hpp"
#include "support/percent.hpp"
#include "support/text.hpp"

namespace game::server {
namespace {

constexpr std::string_view extension = ".json";
constexpr std::uint64_t max_file_size = 32 << 20;

bool is_usable_name(std::string_view name) {
  return !name.empty() && name.size() <= BlueprintStore::max_name_size && text::is_utf8(name) &&
         !text::has_control_characters(name);
}

/// Encoding leaves no separator in a name, and the longest name still fits the file system's 255 bytes.
std::string file_name_of(std::string_view name) {
  std::string file_name;
  percent::append_encoded(file_name, name);
  return file_name.append(extension);
}

std::optional<std::string> name_in(const std::string& file_name) {
  if (!file_name.ends_with(extension)) return std::nullopt;
  std::string name = percent::decode(std::string_view(file_name).substr(0, file_name.size() - extension.size()));
  return is_usable_name(name) && file_name_of(name) == file_name ? std::optional(name) : std::nullopt;
}

}  // namespace

BlueprintStore::BlueprintStore(const platform::Path& root, std::string_view account_subject)
    : folder_(root / ("account-" + to_hex(crypto::sha256(bytes_of(account_subject))))) {}

Result<platform::Path> BlueprintStore::path_of(std::string_view name) const {
  if (!is_usable_name(name)) return failure("a name is 1 to {} bytes without control characters", max_name_size);
  return folder_ / file_name_of(name);
}

Result<> BlueprintStore::save(const parts::VehicleBlueprint& blueprint) const {
  const std::string document = QM_TRY(blueprint.to_json_pretty());
  const platform::Path path = QM_TRY(path_of(blueprint.name));
  const std::vector<std::string> kept = QM_TRY(names());
  if (kept.size() >= max_blueprints && !std::ranges::binary_search(kept, blueprint.name)) {
    return failure("an account keeps at most {} blueprints", max_blueprints);
  }
  QM_TRY(platform::create_folders(folder_));
  QM_TRY(platform::replace_file(path, bytes_of(document)));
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
  std::vector<std::string> found;
  auto entries = platform::list_folder(folder_);
  if (!entries && entries.error().kind == platform::IoError::Kind::NotFound) return found;
  for (const platform::Path& entry : QM_TRY(std::move(entries))) {
    if (std::optional<std::string> name = name_in(entry.filename())) found.push_back(*std::move(name));
  }
  std::ranges::sort(found);
  return found;
}

}  // namespace game::server
