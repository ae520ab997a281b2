#pragma once

#include <cstdint>
#include <string>
#include <string_view>

#include <fmt/core.h>

#include "support/text.hpp"

// Percent-encoding, which makes any text safe as one segment of a path or one value of a form.
inline namespace support {
namespace percent {

/// Leaves only letters, digits and "-._~" as they are. `out` may be a `Secret`.
template <class Text>
void append_encoded(Text& out, std::string_view plain) {
  for (const char& letter : plain) {
    if (text::is_ascii_alphanumeric(letter) || std::string_view("-._~").contains(letter)) {
      out.append(std::string_view(&letter, 1));
    } else {
      out.append(fmt::format("%{:02X}", static_cast<std::uint8_t>(letter)));
    }
  }
}

/// A "%" without two hexadecimal digits after it stands for itself.
std::string decode(std::string_view encoded);

}  // namespace percent
}  // namespace support
