#pragma once

#include <cstdint>
#include <span>
#include <string>
#include <string_view>
#include <vector>

inline namespace support {

using Bytes = std::vector<std::uint8_t>;
using ByteView = std::span<const std::uint8_t>;

inline ByteView bytes_of(std::string_view text) {
  return {reinterpret_cast<const std::uint8_t*>(text.data()), text.size()};
}

/// The same bytes as characters. Nothing is checked: they need not be UTF-8.
inline std::string_view text_of(ByteView bytes) { return {reinterpret_cast<const char*>(bytes.data()), bytes.size()}; }

inline Bytes to_bytes(ByteView bytes) { return {bytes.begin(), bytes.end()}; }

/// Two lowercase hexadecimal digits for each byte.
std::string to_hex(ByteView bytes);

}  // namespace support

/// Defines the function `ByteView symbol()`, which gives the file that `qm_embed` compiled in under that symbol.
#define QM_EMBEDDED_FILE(symbol)                                            \
  extern "C" const std::uint8_t qm_##symbol##_begin[], qm_##symbol##_end[]; \
  inline ::support::ByteView symbol() { return {+qm_##symbol##_begin, +qm_##symbol##_end}; }
