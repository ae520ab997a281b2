/*
 * Builds the archive in memory with libzip. Entries only borrow their bytes from the caller's map,
 * so these must stay alive until zip_close, which reads and compresses them into a buffer source
 * that is then read back.
 */
#include "zip_writer/zip_writer.hpp"

#include <memory>

#include <zip.h>

namespace tools {
namespace {

using Source = std::unique_ptr<zip_source_t, decltype(&zip_source_free)>;

/// 1 January 1980, the earliest date that the format can hold.
constexpr zip_uint16_t fixed_date = 1 << 5 | 1;

Source source_of(ByteView bytes) {
  return {zip_source_buffer_create(bytes.data(), bytes.size(), 0, nullptr), zip_source_free};
}

bool add_file(zip_t* archive, const std::string& path, ByteView bytes) {
  Source source = source_of(bytes);
  const zip_int64_t index = zip_file_add(archive, path.c_str(), source.get(), ZIP_FL_ENC_UTF_8);
  if (index < 0) return false;
  // A successful add hands the source to the archive; after a failed one it is still ours to free.
  source.release();
  return zip_file_set_dostime(archive, index, 0, fixed_date, 0) == 0;
}

Result<Bytes> contents_of(zip_source_t* source) {
  zip_stat_t facts;
  if (zip_source_stat(source, &facts) == 0 && zip_source_open(source) == 0) {
    Bytes bytes(facts.size);
    if (zip_source_read(source, bytes.data(), bytes.size()) == std::ssize(bytes)) return bytes;
  }
  return failure("{}", zip_error_strerror(zip_source_error(source)));
}

}  // namespace

Result<Bytes> write_zip(const std::map<std::string, Bytes, std::less<>>& files) {
  const Source buffer = source_of({});
  std::unique_ptr<zip_t, decltype(&zip_discard)> archive(zip_open_from_source(buffer.get(), ZIP_TRUNCATE, nullptr),
                                                         zip_discard);
  if (!archive) return failure("cannot start a zip archive");
  // The archive took over the buffer's one reference, so a second keeps it readable after
  // zip_close drops the first.
  zip_source_keep(buffer.get());

  for (const auto& [path, bytes] : files) {
    if (!add_file(archive.get(), path, bytes)) return failure("{}: {}", path, zip_strerror(archive.get()));
  }
  if (zip_close(archive.get()) != 0) return failure("{}", zip_strerror(archive.get()));
  // A successful close has already freed the archive, while a failed one leaves it for
  // zip_discard.
  archive.release();
  return contents_of(buffer.get());
}

}  // namespace tools
