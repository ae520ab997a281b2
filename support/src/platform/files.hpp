#pragma once

#include <cstdint>
#include <filesystem>
#include <vector>

#include "support/bytes.hpp"
#include "support/platform/descriptor.hpp"
#include "support/result.hpp"

inline namespace support {
namespace platform {

using Path = std::filesystem::path;

enum class Access { Default, OwnerOnly };

/// "QuillMarrowden" in this user's data folder: $XDG_DATA_HOME, else ~/.local/share, else the working folder.
Path application_data_folder();

/// The whole of a regular file of at most `limit` bytes. Anything else, a pipe included, is refused without waiting.
IoResult<Bytes> read_file(const Path& path, std::uint64_t limit);

IoResult<std::uint64_t> file_size(const Path& path);

/// Creates or truncates the file, and returns once the bytes are on stable storage.
IoResult<> write_file(const Path& path, ByteView bytes, Access access = Access::Default);

/// Writes beside the file and renames over it, so that a crash leaves either the old contents or the new.
IoResult<> replace_file(const Path& path, ByteView bytes, Access access = Access::Default);

/// Replaces any file at `to`.
IoResult<> rename_file(const Path& from, const Path& to);

/// Succeeds too when there is no such file.
IoResult<> remove_file(const Path& path);

/// Creates the folder and its missing parents.
IoResult<> create_folders(const Path& folder);

/// The paths of a folder's entries, sorted by name.
IoResult<std::vector<Path>> list_folder(const Path& folder);

/// Makes the renames in a folder survive a power cut, where the file system can.
void flush_folder(const Path& folder);

/// Opens a file to lock, creating it if need be and leaving its contents alone.
IoResult<Descriptor> open_lock_file(const Path& path);

/// Takes an exclusive lock on the whole file without waiting. It lasts until the file is closed or the process ends.
IoResult<> try_lock(const Descriptor& file);

}  // namespace platform
}  // namespace support
