#pragma once

#include <string_view>

#include "support/bytes.hpp"

namespace engine::admission {

/// Whether `signature` is that Ed25519 key's signature of `message`. False for a key or a signature of the wrong size.
bool is_signed_by(ByteView public_key, std::string_view message, ByteView signature);

}  // namespace engine::admission
