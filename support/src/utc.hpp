#pragma once

#include <compare>
#include <cstdint>
#include <string>
#include <string_view>

#include "support/result.hpp"

inline namespace support {

/// An instant of the wall clock. Unlike the system clock's own type it holds every year that a document can name.
struct UtcTime {
  std::int64_t unix_s = 0;
  std::uint32_t nanoseconds = 0;  ///< within that second

  static UtcTime now();
  static Result<UtcTime> from_rfc3339(std::string_view text);

  /// With the offset "+00:00" and the fewest of 0, 3, 6 or 9 decimals that are exact.
  std::string to_rfc3339() const;

  /// The whole seconds in a `strftime` pattern.
  std::string format(const char* pattern) const;

  /// Whole seconds from this instant to `other`, the fraction dropped toward zero.
  std::int64_t seconds_until(UtcTime other) const;

  auto operator<=>(const UtcTime&) const = default;
};

}  // namespace support
