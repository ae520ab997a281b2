#pragma once

#include <string>
#include <string_view>

#include "support/bytes.hpp"
#include "support/result.hpp"

// Decoding is strict: it accepts exactly the texts that encoding gives.
inline namespace support {
namespace base64 {

/// The standard alphabet, padded with "=".
std::string encode(ByteView bytes);
Result<Bytes> decode(std::string_view text);

/// The URL alphabet, without padding.
std::string encode_url(ByteView bytes);
Result<Bytes> decode_url(std::string_view text);

}  // namespace base64
}  // namespace support
