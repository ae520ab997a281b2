#pragma once

#include <cstdint>

#include "support/crypto.hpp"

// What the program that makes the canonical planet and the server that embeds it agree on.
namespace planetgen {

inline constexpr std::uint64_t canonical_planet_seed = 13;
inline constexpr std::uint32_t canonical_grid_width = 1024;

/// The planet is made from its seed alone, so its source is just the name of its recipe.
inline crypto::Sha256Digest canonical_source_digest() {
  return crypto::sha256(bytes_of("plates, winds and rivers, first edition"));
}

}  // namespace planetgen
