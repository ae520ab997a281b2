#pragma once

#include <array>
#include <cstddef>
#include <cstdint>

#include "support/vectors.hpp"

namespace planetgen {

/// Hashed value noise summed over octaves, in [-1, 1); NaN without any octave. It needs only the four basic
/// operations, so it gives the same bits on every machine.
double fbm(std::uint64_t seed, const glm::dvec3& point, double frequency, std::uint8_t octaves, double gain);

/// The arguments of `fbm` other than the point.
struct NoiseSpec {
  std::uint64_t seed = 0;
  double frequency = 1.0;
  std::uint8_t octaves = 1;
  double gain = 0.5;
};

/// Several noises that are always wanted at the same point. Their octaves are computed side by side where the processor
/// can, with the bits that `fbm` gives.
class NoiseBundle {
 public:
  static constexpr std::size_t noise_count = 5;
  static constexpr std::size_t max_octaves = 24;

  explicit NoiseBundle(const std::array<NoiseSpec, noise_count>& noises);

  std::array<double, noise_count> at(const glm::dvec3& unit_direction) const;

 private:
  struct Sum {
    std::size_t end = 0;  ///< its octaves follow those of the noise before it
    double norm = 0.0;
  };

  std::array<std::uint64_t, max_octaves> seeds_{};
  std::array<double, max_octaves> frequencies_{};
  std::array<double, max_octaves> amplitudes_{};
  std::array<Sum, noise_count> sums_;
  bool is_wide_ = false;
};

}  // namespace planetgen
