#include "parts/mods.hpp"

#include "parts/package/decode.hpp"
#include "support/text.hpp"

namespace engine::parts {
namespace {

using platform::Path;

constexpr int max_search_depth = 32;

/// A reason may quote a text of the package, which can be megabytes long.
constexpr std::size_t max_rejection_characters = 4096;

/// Folders are listed by name and searched depth first, so the packages come out sorted component by component.
void collect_packages(const Path& folder, std::vector<Path>& packages, int depth) {
  if (depth > max_search_depth) return;
  for (const Path& entry : platform::list_folder(folder).value_or(std::vector<Path>{})) {
    std::error_code ignored;
    const std::filesystem::file_status status = symlink_status(entry, ignored);
    if (is_symlink(status) || !exists(status)) continue;
    if (!is_directory(status)) {
      if (text::ascii_lowercase(entry.extension().native()) == ".qmpart") packages.push_back(entry);
    } else if (is_regular_file(entry / manifest_path, ignored)) {
      packages.push_back(entry);
    } else {
      collect_packages(entry, packages, depth + 1);
    }
  }
}

Result<BlockKind> load_package(const Path& path, PartCatalog& into) {
  const PackageMembers members = QM_TRY(read_package(path));
  return into.register_part(QM_TRY(decode_package(members)));
}

}  // namespace

PartLoadReport load_mod_parts(const Path& root, PartCatalog& into) {
  std::vector<Path> packages;
  collect_packages(root, packages, 0);

  PartLoadReport report;
  for (const Path& path : packages) {
    if (const Result<BlockKind> kind = with_context(path.native(), load_package(path, into))) {
      ++report.loaded;
    } else {
      const std::string line = text::without_control_characters(kind.error());
      report.rejected.emplace_back(text::first_characters(line, max_rejection_characters));
    }
  }
  into.sort_kinds_by_id();
  return report;
}

}  // namespace engine::parts
