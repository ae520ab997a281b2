#pragma once

#include <cstdint>
#include <map>
#include <string>
#include <string_view>

#include "support/bytes.hpp"
#include "support/crypto.hpp"
#include "support/functional.hpp"
#include "support/platform/files.hpp"
#include "support/result.hpp"

namespace engine::parts {

inline constexpr std::uint64_t mebibyte = 1 << 20;
inline constexpr std::size_t max_package_members = 128;
inline constexpr std::uint64_t max_member_bytes = 32 * mebibyte;
inline constexpr std::uint64_t max_expanded_bytes = 96 * mebibyte;
inline constexpr std::uint64_t max_archive_bytes = 64 * mebibyte;

/// The files of one package by path, whether it came as a folder or as an archive.
using PackageMembers = std::map<std::string, Bytes, std::less<>>;

/// A folder, or a file that holds a zip archive.
Result<PackageMembers> read_package(const platform::Path& path);

Result<PackageMembers> read_archive(ByteView archive);

/// A member's path stays inside its package and can name a file on any system.
Result<> safe_path(std::string_view path);

/// The member's bytes, borrowed from the map.
Result<ByteView> get(const PackageMembers& members, std::string_view path);

/// Identifies the members' paths and bytes, however they were stored.
crypto::Sha256Digest canonical_content_hash(const PackageMembers& members);

/// Gathers a package's members, and holds each against the limits before anything of it is read.
class MemberCollector {
 public:
  /// `container` is what messages call the package.
  explicit MemberCollector(std::string_view container) : container_(container) {}

  /// `read()` gives the member's bytes, of which there were said to be `size`.
  Result<> add(const std::string& path, std::uint64_t size, FunctionRef<Result<Bytes>()> read);

  std::size_t count() const { return members_.size(); }
  PackageMembers finish() && { return std::move(members_); }

 private:
  std::string_view container_;
  PackageMembers members_;
  std::uint64_t total_bytes_ = 0;
};

/// Fails for an archive of more than `max_archive_bytes`.
Result<> check_archive_size(std::uint64_t size);

}  // namespace engine::parts
