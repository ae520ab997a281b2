#pragma once

#include <cstddef>
#include <string>

// Floats as the shortest decimal digits that read back as the same value at their own width.
inline namespace support {
namespace decimal {

inline constexpr std::size_t max_compact_size = 32;

/// Writes a finite value as documents carry it: "1.0" and "0.25" at everyday magnitudes, "1.5e-9" beyond them.
/// `out` has room for `max_compact_size` characters. Returns the end of the text.
char* write_compact(char* out, float value);
char* write_compact(char* out, double value);

/// A value as messages show it: never an exponent, and no fraction on a whole number ("-20", "0.0001", "NaN").
std::string plain(float value);
std::string plain(double value);

}  // namespace decimal
}  // namespace support
