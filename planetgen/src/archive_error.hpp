#pragma once

#include <string>
#include <string_view>

#include "support/result.hpp"

namespace planetgen {

struct ArchiveError {
  enum class Kind { TooLarge, Truncated, BadMagic, UnsupportedVersion, CorruptPayload, Invalid };

  Kind kind;
  std::string_view message;  ///< the broken rule, for `Invalid` alone
};

std::string describe(const ArchiveError& error);

template <class T = void>
using ArchiveResult = Result<T, ArchiveError>;

inline std::unexpected<ArchiveError> refused(ArchiveError::Kind kind) { return std::unexpected(ArchiveError{kind}); }

/// Succeeds if the rule holds, and is `Invalid` with the message if not.
inline ArchiveResult<> require(bool holds, std::string_view message) {
  if (holds) return {};
  return std::unexpected(ArchiveError{ArchiveError::Kind::Invalid, message});
}

}  // namespace planetgen
