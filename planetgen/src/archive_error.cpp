/*
 * Turns an archive error into text; the name table must follow the order of `Kind`, and `Invalid`
 * alone brings its message.
 */
#include "planetgen/archive_error.hpp"

#include <array>

namespace planetgen {

std::string describe(const ArchiveError& error) {
  static constexpr std::array names{"TooLarge", "Truncated", "BadMagic", "UnsupportedVersion", "CorruptPayload"};
  if (error.kind == ArchiveError::Kind::Invalid) return fmt::format("Invalid(\"{}\")", error.message);
  return names[std::to_underlying(error.kind)];
}

}  // namespace planetgen
