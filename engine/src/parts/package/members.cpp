/*
 * Loads a package from a folder or a zip file into one sorted map, and holds the rules that both
 * routes share. Paths go through safe_path and contents through MemberCollector, which enforces
 * the size limits and refuses duplicates. Since the map is sorted, the content hash does not
 * depend on the order in which members were read.
 */
#include "parts/package/members.hpp"

#include <ranges>

#include "parts/definition.hpp"
#include "support/binary.hpp"
#include "support/text.hpp"

namespace engine::parts {
namespace {

using platform::Path;

constexpr std::size_t max_path_bytes = 256;
constexpr int max_folder_depth = 32;

bool has_plain_components(std::string_view path) {
  for (const auto piece : std::views::split(path, '/')) {
    // Splitting "/a", "a//b" or "a/" yields an empty piece, so absolute paths and stray slashes
    // fail here along with dot components.
    const std::string_view component(piece.begin(), piece.end());
    if (component.empty() || component == "." || component == "..") return false;
  }
  return true;
}

/// With forward slashes only, and U+FFFD for each byte that is not UTF-8.
std::string member_path(const Path& relative) {
  std::string path;
  for (std::string_view rest = relative.native(); !rest.empty();) {
    const text::Character next = text::first_character(rest).value_or(text::Character{U'\uFFFD', 1});
    // A file named "a\b" and a file b in folder a both become "a/b"; the collector then refuses
    // the second.
    text::append_character(path, next.code == '\\' ? '/' : next.code);
    rest.remove_prefix(next.size);
  }
  return path;
}

Result<> read_member_file(const Path& file, const std::string& path, MemberCollector& members) {
  QM_TRY(safe_path(path));
  // The collector does not limit the count itself. The test precedes the insertion, so the 128th
  // file passes and the 129th fails before its size is asked for.
  if (members.count() == max_package_members) return failure("package has more than {} members", max_package_members);
  const std::uint64_t size = QM_TRY(platform::file_size(file));
  return members.add(path, size, [&]() -> Result<Bytes> { return QM_TRY(platform::read_file(file, size)); });
}

Result<> read_directory(const Path& root, const Path& folder, MemberCollector& members, int depth) {
  if (depth > max_folder_depth) return failure("package directory nesting exceeds {} levels", max_folder_depth);
  const std::vector<Path> entries = QM_TRY(platform::list_folder(folder));
  for (const Path& entry : entries) {
    std::error_code ignored;
    // Unlike status, symlink_status does not follow a link, so the test below can see it.
    const std::filesystem::file_status status = symlink_status(entry, ignored);
    if (is_symlink(status)) return failure("package may not contain symlink {}", entry.native());
    QM_TRY(is_directory(status) ? read_directory(root, entry, members, depth + 1)
                                : read_member_file(entry, member_path(entry.lexically_relative(root)), members));
  }
  return {};
}

}  // namespace

Result<PackageMembers> read_package(const Path& path) {
  if (std::error_code ignored; is_directory(path, ignored)) {
    MemberCollector members("package");
    QM_TRY(read_directory(path, path, members, 0));
    return std::move(members).finish();
  }
  const std::uint64_t size = QM_TRY(platform::file_size(path));
  QM_TRY(check_archive_size(size));
  return read_archive(QM_TRY(platform::read_file(path, size)));
}

Result<> safe_path(std::string_view path) {
  // The empty test must stay: splitting an empty path yields no pieces, so has_plain_components
  // would return true.
  if (path.empty() || path.size() > max_path_bytes || path.find_first_of("\\\"*:<>?|") != path.npos ||
      text::has_control_characters(path) || !has_plain_components(path)) {
    return failure("unsafe package path {}", text::quoted(path));
  }
  return {};
}

Result<ByteView> get(const PackageMembers& members, std::string_view path) {
  QM_TRY(safe_path(path));
  if (const Bytes* bytes = find_value(members, path)) return *bytes;
  return failure("missing package member {}", path);
}

crypto::Sha256Digest canonical_content_hash(const PackageMembers& members) {
  crypto::Sha256 hash;
  hash.update(bytes_of(part_schema));
  for (const auto& [path, bytes] : members) {
    binary::Writer heading;
    // With the size ahead of the bytes, shifting bytes from one member to the next changes the
    // hash.
    heading.write(path, std::uint64_t{bytes.size()});
    hash.update(heading.bytes());
    hash.update(bytes);
  }
  return hash.finish();
}

Result<> MemberCollector::add(const std::string& path, std::uint64_t size, FunctionRef<Result<Bytes>()> read) {
  if (size > max_member_bytes) return failure("member {} exceeds {} MiB limit", path, max_member_bytes / mebibyte);
  // The size is at most 32 MiB by now, so the sum cannot wrap. Three members of 32 MiB fill the 96
  // MiB exactly; one more byte fails.
  total_bytes_ += size;
  if (total_bytes_ > max_expanded_bytes) {
    return failure("{} exceeds {} MiB expanded limit", container_, max_expanded_bytes / mebibyte);
  }
  Bytes bytes = QM_TRY(read());
  if (!members_.emplace(path, std::move(bytes)).second) return failure("duplicate package member {}", path);
  return {};
}

Result<> check_archive_size(std::uint64_t size) {
  if (size > max_archive_bytes) return failure("archive exceeds {} MiB compressed limit", max_archive_bytes / mebibyte);
  return {};
}

}  // namespace engine::parts
