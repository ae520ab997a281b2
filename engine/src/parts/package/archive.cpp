/*
 * Reads a zip archive held in memory into package members through libzip. The archive's size is
 * checked first, then the number of entries, then each entry's name and declared size, so nothing
 * is inflated before the limits allow it. The archive borrows the caller's bytes, and the handles
 * close themselves on every return.
 */
#include <memory>

#include <zip.h>

#include "parts/package/members.hpp"

namespace engine::parts {
namespace {

using Archive = std::unique_ptr<zip_t, decltype(&zip_discard)>;
using Entry = std::unique_ptr<zip_file_t, decltype(&zip_fclose)>;

Result<Archive> open_archive(ByteView bytes) {
  // The library takes no bytes at all for a new archive.
  if (bytes.empty()) return failure("Not a zip archive");

  zip_error_t error;
  zip_error_init(&error);
  const std::unique_ptr<zip_error_t, decltype(&zip_error_fini)> releases_message(&error, zip_error_fini);
  // The zero leaves ownership of the bytes with the caller, so they must outlive the archive.
  zip_source_t* source = zip_source_buffer_create(bytes.data(), bytes.size(), 0, &error);
  Archive archive(source ? zip_open_from_source(source, ZIP_RDONLY, &error) : nullptr, zip_discard);
  if (archive) return archive;
  // Only a successful open takes over the source; after a failed one it is still ours to free.
  zip_source_free(source);
  return failure("{}", zip_error_strerror(&error));
}

/// Inflates one byte more than was declared, and no further: enough to catch an entry that lies.
Result<Bytes> inflate(zip_file_t* entry, std::string_view name, std::uint64_t declared_size) {
  Bytes bytes(declared_size + 1);
  std::size_t size = 0;
  while (size < bytes.size()) {
    const zip_int64_t count = zip_fread(entry, &bytes[size], bytes.size() - size);
    // An error after part of the data falls through to the size check below, which names the
    // member.
    if (count < 0 && (size == 0 || size == declared_size)) return failure("{}", zip_file_strerror(entry));
    if (count <= 0) break;
    size += count;
  }
  if (size != declared_size) return failure("member {} decoded to an unexpected size", name);
  bytes.pop_back();
  return bytes;
}

Result<> read_entry(zip_t* archive, zip_uint64_t index, MemberCollector& members) {
  const Entry entry(zip_fopen_index(archive, index, 0), zip_fclose);
  zip_stat_t facts;
  if (!entry || zip_stat_index(archive, index, ZIP_FL_ENC_STRICT, &facts) != 0 || !facts.name) {
    return failure("{}", zip_strerror(archive));
  }

  const std::string name = facts.name;
  // A folder entry adds no member, but its name is checked without the trailing slashes: "a/b/" as
  // "a/b", and "/" as an empty path, which fails.
  if (name.ends_with('/')) return safe_path(name.substr(0, name.find_last_not_of('/') + 1));
  QM_TRY(safe_path(name));
  return members.add(name, facts.size, [&] { return inflate(entry.get(), name, facts.size); });
}

}  // namespace

Result<PackageMembers> read_archive(ByteView bytes) {
  QM_TRY(check_archive_size(bytes.size()));
  const Archive archive = QM_TRY(open_archive(bytes));
  const auto count = static_cast<zip_uint64_t>(zip_get_num_entries(archive.get(), 0));
  if (count > max_package_members) return failure("archive has {} members; limit is {}", count, max_package_members);

  MemberCollector members("archive");
  for (zip_uint64_t index = 0; index < count; ++index) QM_TRY(read_entry(archive.get(), index, members));
  return std::move(members).finish();
}

}  // namespace engine::parts
