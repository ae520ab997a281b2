#pragma once

#include <string_view>

inline namespace support {

/// The release number, such as "1.2.3".
std::string_view program_version();

}  // namespace support
