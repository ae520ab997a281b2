#pragma once

inline namespace support {
namespace json {

/// Whether the document may hold secrets. If so, no message quotes a value, and no copy of one is left behind.
enum class Secrecy { Public, Confidential };

}  // namespace json
}  // namespace support
