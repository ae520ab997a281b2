/*
 * Finds, reads and writes files for tests, and stops with the path in the message when that fails.
 */
#include "kit/folders.hpp"

#include <fstream>
#include <limits>

#include "support/crypto.hpp"

namespace kit {

platform::Path source_path(std::string_view relative) { return platform::Path(QM_SOURCE_FOLDER) / relative; }
platform::Path build_path(std::string_view relative) { return platform::Path(QM_BUILD_FOLDER) / relative; }

std::string read_text(const platform::Path& path) {
  return std::string(
      text_of(must(platform::read_file(path, std::numeric_limits<std::uint64_t>::max()), path.string())));
}

void write_text(const platform::Path& path, std::string_view text) {
  must(platform::create_folders(path.parent_path()), path.string());
  // The flush comes before the check, so that a failed write is not missed in the buffer.
  ensure((std::ofstream(path, std::ios::binary) << text << std::flush).good(), path.string());
}

TemporaryFolder::TemporaryFolder()
    : path_(std::filesystem::temp_directory_path() / ("quillmarrowden-" + to_hex(crypto::random_bytes<8>()))) {
  must(platform::create_folders(path_), path_.string());
}

TemporaryFolder::~TemporaryFolder() {
  // Errors are swallowed, since a destructor must not throw.
  std::error_code ignored;
  std::filesystem::remove_all(path_, ignored);
}

}  // namespace kit
