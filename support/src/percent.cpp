/*
 * Decodes in one pass from left to right, so a decoded "%" never starts another escape: "%2541"
 * gives "%41".
 */
#include "support/percent.hpp"

#include <charconv>

inline namespace support {
namespace percent {

std::string decode(std::string_view encoded) {
  std::string plain;
  while (!encoded.empty()) {
    const std::string_view escape = encoded.substr(0, 3);
    std::uint8_t byte = 0;
    // Both digits must be consumed: "%4G" stops at the G, so the "%" is copied alone.
    const bool is_escape = escape.size() == 3 && escape[0] == '%' &&
                           std::from_chars(escape.begin() + 1, escape.end(), byte, 16).ptr == escape.end();
    plain += is_escape ? static_cast<char>(byte) : encoded[0];
    encoded.remove_prefix(is_escape ? escape.size() : 1);
  }
  return plain;
}

}  // namespace percent
}  // namespace support
