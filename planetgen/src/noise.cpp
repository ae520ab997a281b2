/*
 * Computes fractal value noise: pseudo-random values at the corners of a cubic lattice, blended
 * smoothly between them and summed over octaves of rising frequency. `fbm` evaluates one noise an
 * octave at a time. `NoiseBundle` lays out the octaves of several noises in flat arrays once, then
 * evaluates them for each direction, eight at a time where the processor and the frequencies
 * permit. Both paths share the `value_noise` template, so a change to it affects both.
 */
#include "planetgen/noise.hpp"

#include <algorithm>
#include <cstring>

#include "support/result.hpp"
#include "support/split_mix.hpp"

namespace planetgen {
namespace {

// Not a whole number, so the lattice planes of successive octaves mostly fall in different places
// and do not reinforce each other.
constexpr double lacunarity = 2.03;
constexpr std::uint64_t octave_seed_step = 0x517CC1B727220A95;
// The three multipliers are odd, so no two planes of an axis share a product modulo 2^64. Changing
// one changes the noise of every seed.
constexpr std::uint64_t x_multiplier = 0x632BE59BD9B4E019;
constexpr std::uint64_t y_multiplier = 0x9E3779B97F4A7C15;
constexpr std::uint64_t z_multiplier = 0x94D049BB133111EB;

constexpr std::size_t lane_count = 8;
using Reals = double __attribute__((vector_size(8 * lane_count)));
using Integers = std::int64_t __attribute__((vector_size(8 * lane_count)));
using Words = std::uint64_t __attribute__((vector_size(8 * lane_count)));

/// Up to here a coordinate converts to an integer without saturating.
constexpr double max_wide_frequency = 0x1p52;

/// A coordinate as the lattice plane below it and the way from there to the next.
template <class Word, class Real>
struct Axis {
  Word plane;
  Real fraction;
};

// Rounds down, not towards zero, so the fraction is not negative: -0.25 gives plane -1 and
// fraction 0.75. The plane becomes unsigned so that the hash arithmetic may wrap.
[[gnu::always_inline]] inline Axis<std::uint64_t, double> split(double coordinate) {
  const auto plane = saturating_cast<std::int64_t>(std::floor(coordinate));
  return {static_cast<std::uint64_t>(plane), coordinate - static_cast<double>(plane)};
}

[[gnu::always_inline]] inline Axis<Words, Reals> split(Reals coordinate) {
  const Integers truncated = __builtin_convertvector(coordinate, Integers);
  // The conversion rounds towards zero, so a negative coordinate can land one plane too high:
  // -0.25 gives 0, which is greater, and adding the comparison makes it -1.
  const Integers plane = truncated + (__builtin_convertvector(truncated, Reals) > coordinate);  // true is -1
  return {__builtin_convertvector(plane, Words), coordinate - __builtin_convertvector(plane, Reals)};
}

[[gnu::always_inline]] inline double to_real(std::uint64_t word) { return static_cast<double>(word); }
[[gnu::always_inline]] inline Reals to_real(Words word) { return __builtin_convertvector(word, Reals); }

template <class Word>
[[gnu::always_inline]] inline auto corner_value(Word key) {
  mix_in_place(key);
  // The shift leaves 53 bits, which a double holds exactly. Scaling by 2^-52 gives 0 up to but not
  // including 2, and the result lies from -1 up to but not including 1.
  return to_real(key >> 11) * 0x1p-52 - 1.0;
}

template <class Real>
[[gnu::always_inline]] inline Real fade(Real t) {
  // Runs from 0 to 1 with a half at the middle. Its first and second derivatives are zero at both
  // ends, so the noise shows no creases at the lattice planes.
  return t * t * t * (t * (6.0 * t - 15.0) + 10.0);
}

template <class Real>
[[gnu::always_inline]] inline Real blend(Real from, Real to, Real t) {
  return (to - from) * t + from;
}

/// One octave, or one in each lane.
template <class Word, class Real>
[[gnu::always_inline]] inline Real value_noise(Word seed, const glm::dvec3& point, Real frequency) {
  const auto x = split(point.x * frequency);
  const auto y = split(point.y * frequency);
  const auto z = split(point.z * frequency);
  // The seed goes into the x terms alone, which puts it into each corner key exactly once. Adding
  // a multiplier moves one plane on without a second multiplication.
  const Word x0 = seed ^ (x.plane * x_multiplier);
  const Word x1 = seed ^ (x.plane * x_multiplier + x_multiplier);
  const Word y0 = y.plane * y_multiplier;
  const Word y1 = y0 + y_multiplier;
  const Word z0 = z.plane * z_multiplier;
  const Word z1 = z0 + z_multiplier;

  const Real along_x = fade(x.fraction);
  // The digits of an edge name give its y and z planes. Eight corners become four edges along x,
  // then two values along y, then one along z.
  const Real edge00 = blend(corner_value(x0 ^ y0 ^ z0), corner_value(x1 ^ y0 ^ z0), along_x);
  const Real edge10 = blend(corner_value(x0 ^ y1 ^ z0), corner_value(x1 ^ y1 ^ z0), along_x);
  const Real edge01 = blend(corner_value(x0 ^ y0 ^ z1), corner_value(x1 ^ y0 ^ z1), along_x);
  const Real edge11 = blend(corner_value(x0 ^ y1 ^ z1), corner_value(x1 ^ y1 ^ z1), along_x);
  const Real along_y = fade(y.fraction);
  return blend(blend(edge00, edge10, along_y), blend(edge01, edge11, along_y), fade(z.fraction));
}

#ifdef __x86_64__
// Allows these instructions in the marked function alone, so it may be called only after
// `has_wide_instructions` says yes. The helpers are always inlined and so are built for the same
// target.
#define QM_WIDE_TARGET [[gnu::target("avx512f,avx512dq")]]
bool has_wide_instructions() { return __builtin_cpu_supports("avx512dq"); }
#else
#define QM_WIDE_TARGET
bool has_wide_instructions() { return false; }
#endif

QM_WIDE_TARGET void wide_octaves(const std::uint64_t* seeds, const glm::dvec3& point, const double* frequencies,
                                 double* values) {
  Words seed;
  Reals frequency;
  // Reads eight seeds and eight frequencies and writes eight values. Copying spares the arrays
  // from needing the alignment of a vector.
  std::memcpy(&seed, seeds, sizeof seed);
  std::memcpy(&frequency, frequencies, sizeof frequency);
  const Reals value = value_noise(seed, point, frequency);
  std::memcpy(values, &value, sizeof value);
}

/// Calls `visit(seed, frequency, amplitude)` for each octave.
template <class Visit>
void for_each_octave(NoiseSpec noise, const Visit& visit) {
  // Counts down in its own copy of the specification, and zero octaves give no visit. With
  // frequency 1 and gain 0.5, the visits get frequencies 1, 2.03 and 4.1209 and amplitudes 1, 0.5
  // and 0.25.
  for (double amplitude = 1.0; noise.octaves > 0; --noise.octaves) {
    visit(noise.seed, noise.frequency, amplitude);
    noise.seed += octave_seed_step;
    noise.frequency *= lacunarity;
    amplitude *= noise.gain;
  }
}

}  // namespace

// Dividing by the sum of the amplitudes makes this a weighted mean, so the octave count does not
// change the range. Three octaves at gain 0.5 are divided by 1.75. At least one octave is needed,
// or the divisor is zero.
double fbm(std::uint64_t seed, const glm::dvec3& point, double frequency, std::uint8_t octaves, double gain) {
  double total = 0.0;
  double norm = 0.0;
  for_each_octave({seed, frequency, octaves, gain},
                  [&](std::uint64_t own_seed, double own_frequency, double amplitude) {
                    total += value_noise(own_seed, point, own_frequency) * amplitude;
                    norm += amplitude;
                  });
  return total / norm;
}

NoiseBundle::NoiseBundle(const std::array<NoiseSpec, noise_count>& noises) {
  // `at` works in whole batches, and the last may run past the octaves in use. With a multiple of
  // eight it still ends inside the arrays.
  static_assert(max_octaves % lane_count == 0);
  std::size_t count = 0;
  for (std::size_t noise = 0; noise < noise_count; ++noise) {
    for_each_octave(noises[noise], [&](std::uint64_t seed, double frequency, double amplitude) {
      ensure(count < max_octaves, "a noise bundle has room for its octaves");
      seeds_[count] = seed;
      frequencies_[count] = frequency;
      amplitudes_[count++] = amplitude;
      sums_[noise].norm += amplitude;
    });
    // One past the noise's last octave, and so the start of the next noise: octave counts of 4 and
    // 3 give ends 4 and 7.
    sums_[noise].end = count;
  }
  const auto fits = [](double frequency) { return std::abs(frequency) < max_wide_frequency; };
  // Coordinates of a unit direction do not exceed 1, so a bound on the frequency also bounds their
  // product, which the wide conversion needs.
  is_wide_ = has_wide_instructions() && std::ranges::all_of(frequencies_, fits);
}

std::array<double, NoiseBundle::noise_count> NoiseBundle::at(const glm::dvec3& unit_direction) const {
  std::array<double, max_octaves> values;
  // Eleven octaves take two wide batches, at 0 and 8; the five surplus values are computed but not
  // summed.
  for (std::size_t octave = 0; octave < sums_.back().end; octave += is_wide_ ? lane_count : 1) {
    if (is_wide_) {
      wide_octaves(&seeds_[octave], unit_direction, &frequencies_[octave], &values[octave]);
    } else {
      values[octave] = value_noise(seeds_[octave], unit_direction, frequencies_[octave]);
    }
  }

  std::array<double, noise_count> noises;
  // `octave` runs on across the noises, so each sum starts where the one before it ended.
  for (std::size_t noise = 0, octave = 0; noise < noise_count; ++noise) {
    double total = 0.0;
    for (; octave < sums_[noise].end; ++octave) total += values[octave] * amplitudes_[octave];
    noises[noise] = total / sums_[noise].norm;
  }
  return noises;
}

}  // namespace planetgen
