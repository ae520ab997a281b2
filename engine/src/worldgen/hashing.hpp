#pragma once

#include <cstdint>

#include "support/split_mix.hpp"

// Nothing in the world is drawn from a running generator. Each choice is `mix64` of the world's seed, a salt for its
// purpose and whatever identifies the thing being made, so it does not matter who makes what first.
namespace engine::worldgen {

/// In [0, 1], both ends included.
constexpr double unit64(std::uint64_t hash) { return static_cast<double>(hash) * 0x1p-64; }

/// In [0, 1], both ends included.
constexpr float unit24(std::uint64_t hash) { return static_cast<float>(hash >> 40) / 16'777'215.0f; }

/// In [0, 1).
constexpr float hash_unit(std::uint64_t hash) { return static_cast<float>(hash >> 40) * 0x1p-24f; }

}  // namespace engine::worldgen
