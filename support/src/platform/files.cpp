/*
 * Reads, writes, replaces, lists and locks files through system calls, reporting failures as
 * IoResult. Descriptors come from open_file and close themselves on each return path. Durable
 * replacement runs in a fixed order: write_file fills and syncs a draft, rename_file puts it in
 * place, and flush_folder syncs the folder entry. Errors from std::filesystem are passed through
 * errno, so that they take the same IoError form as the rest.
 */
#include "support/platform/files.hpp"

#include <algorithm>
#include <cerrno>
#include <cstdlib>

#include <fcntl.h>
#include <sys/file.h>
#include <sys/stat.h>
#include <unistd.h>

#include "support/crypto.hpp"

inline namespace support {
namespace platform {
namespace {

IoResult<> outcome_of(std::error_code code) {
  errno = code.value();
  return checked(code ? -1 : 0);
}

// O_NONBLOCK keeps the opening of a pipe with no writer from waiting, so read_file can reach its
// regular-file check.
IoResult<Descriptor> open_file(const Path& path, int flags, mode_t mode = 0666) {
  Descriptor file(::open(path.c_str(), flags | O_CLOEXEC | O_NONBLOCK | O_NOCTTY, mode));
  QM_TRY(checked(file.number()));
  return file;
}

Path user_data_folder() {
  const char* data_home = std::getenv("XDG_DATA_HOME");
  if (data_home && *data_home) return data_home;
  const char* home = std::getenv("HOME");
  return home && *home ? Path(home) / ".local/share" : Path(".");
}

}  // namespace

Path application_data_folder() { return user_data_folder() / "QuillMarrowden"; }

IoResult<Bytes> read_file(const Path& path, std::uint64_t limit) {
  const Descriptor file = QM_TRY(open_file(path, O_RDONLY));
  struct stat status;
  // Type and size come from the open descriptor, so a rename at the path cannot swap in another
  // file after the check.
  QM_TRY(checked(::fstat(file.number(), &status)));
  if (!S_ISREG(status.st_mode)) return std::unexpected(IoError{IoError::Kind::NotAFile, "not a regular file"});
  if (std::cmp_greater(status.st_size, limit)) {
    return std::unexpected(
        IoError{IoError::Kind::TooLarge, fmt::format("file is {} bytes; limit is {} bytes", status.st_size, limit)});
  }

  Bytes bytes(status.st_size);
  for (std::size_t done = 0; done < bytes.size();) {
    const ssize_t count = TEMP_FAILURE_RETRY(::read(file.number(), &bytes[done], bytes.size() - done));
    QM_TRY(checked(count));
    // End of file came early because the file shrank; cutting the buffer to what was read also
    // ends the loop.
    if (count == 0) bytes.resize(done);
    done += count;
  }
  return bytes;
}

IoResult<std::uint64_t> file_size(const Path& path) {
  struct stat status;
  QM_TRY(checked(::stat(path.c_str(), &status)));
  return status.st_size;
}

IoResult<> write_file(const Path& path, ByteView bytes, Access access) {
  const mode_t mode = access == Access::OwnerOnly ? 0600 : 0666;
  const Descriptor file = QM_TRY(open_file(path, O_WRONLY | O_CREAT | O_TRUNC, mode));
  // The mode given to open applies to a newly created file, so an existing one needs its
  // permissions set before bytes go in.
  if (access == Access::OwnerOnly) QM_TRY(checked(::fchmod(file.number(), mode)));
  while (!bytes.empty()) {
    const ssize_t count = TEMP_FAILURE_RETRY(::write(file.number(), bytes.data(), bytes.size()));
    QM_TRY(checked(count));
    bytes = bytes.subspan(count);
  }
  return checked(::fsync(file.number()));
}

IoResult<> replace_file(const Path& path, ByteView bytes, Access access) {
  // The random name keeps two processes that replace one file from writing into each other's draft.
  const Path draft = path.parent_path() / fmt::format(".{}.tmp", to_hex(crypto::random_bytes<8>()));
  // The draft sits in the same folder because rename cannot cross file systems.
  IoResult<> outcome = write_file(draft, bytes, access);
  if (outcome) outcome = rename_file(draft, path);
  if (outcome) {
    flush_folder(path.parent_path());
  } else {
    ::unlink(draft.c_str());
  }
  return outcome;
}

IoResult<> rename_file(const Path& from, const Path& to) { return checked(::rename(from.c_str(), to.c_str())); }

IoResult<> remove_file(const Path& path) {
  const int status = ::unlink(path.c_str());
  return checked(status < 0 && errno == ENOENT ? 0 : status);
}

IoResult<> create_folders(const Path& folder) {
  std::error_code code;
  std::filesystem::create_directories(folder, code);
  return outcome_of(code);
}

IoResult<std::vector<Path>> list_folder(const Path& folder) {
  std::vector<Path> paths;
  std::error_code code;
  // A failed increment sets code, which ends the loop and is reported below instead of passing for
  // a short listing.
  for (std::filesystem::directory_iterator entry(folder, code), end; !code && entry != end; entry.increment(code)) {
    paths.push_back(entry->path());
  }
  QM_TRY(outcome_of(code));
  std::ranges::sort(paths);
  return paths;
}

void flush_folder(const Path& folder) {
  // A bare file name has an empty parent path, which here means the working folder.
  if (const auto opened = open_file(folder.empty() ? "." : folder, O_RDONLY | O_DIRECTORY)) ::fsync(opened->number());
}

IoResult<Descriptor> open_lock_file(const Path& path) { return open_file(path, O_RDWR | O_CREAT); }

IoResult<> try_lock(const Descriptor& file) { return checked(::flock(file.number(), LOCK_EX | LOCK_NB)); }

}  // namespace platform
}  // namespace support
