#pragma once

#include <cstdint>
#include <string_view>

inline namespace support {

/// The 64-bit FNV-1a hash, for numbers that have to follow from a name and never change.
constexpr std::uint64_t fnv1a(std::string_view text) {
  std::uint64_t hash = 0xCBF29CE484222325;
  for (const char byte : text) hash = (hash ^ static_cast<std::uint8_t>(byte)) * 0x100000001B3;
  return hash;
}

}  // namespace support
