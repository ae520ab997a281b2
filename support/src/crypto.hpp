#pragma once

#include <array>
#include <cstddef>
#include <cstdint>
#include <memory>
#include <span>

#include "support/bytes.hpp"

struct evp_md_ctx_st;

inline namespace support {
namespace crypto {

using Sha256Digest = std::array<std::uint8_t, 32>;

/// SHA-256 over bytes that arrive in pieces.
class Sha256 {
 public:
  Sha256();

  void update(ByteView bytes);
  Sha256Digest finish();

 private:
  std::unique_ptr<evp_md_ctx_st, void (*)(evp_md_ctx_st*)> context_;
};

Sha256Digest sha256(ByteView bytes);

/// Unpredictable bytes, seeded by the operating system.
void fill_random(std::span<std::uint8_t> bytes);

template <std::size_t Count>
std::array<std::uint8_t, Count> random_bytes() {
  std::array<std::uint8_t, Count> bytes;
  fill_random(bytes);
  return bytes;
}

/// Overwrites memory with zeros in a way that the compiler cannot leave out.
void wipe(void* memory, std::size_t size);

}  // namespace crypto
}  // namespace support
