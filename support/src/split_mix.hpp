#pragma once

#include <cstdint>

inline namespace support {

inline constexpr std::uint64_t golden_gamma = 0x9E3779B97F4A7C15;

/// `mix64` in place, for a word or for each lane of a vector of words.
template <class Word>
[[gnu::always_inline]] constexpr void mix_in_place(Word& z) {
  z = (z ^ (z >> 30)) * 0xBF58476D1CE4E5B9;
  z = (z ^ (z >> 27)) * 0x94D049BB133111EB;
  z ^= z >> 31;
}

/// The output function of SplitMix64: every bit of the result depends on every bit of `z`.
constexpr std::uint64_t mix64(std::uint64_t z) {
  mix_in_place(z);
  return z;
}

/// The reproducible random source behind everything that is generated from a seed. Not for secrets.
struct SplitMix64 {
  std::uint64_t state = 0;

  constexpr std::uint64_t next() { return mix64(state += golden_gamma); }

  /// What the n-th call of `next` would give, counting from 1.
  constexpr std::uint64_t output(std::uint64_t n) const { return mix64(state + n * golden_gamma); }
};

}  // namespace support
