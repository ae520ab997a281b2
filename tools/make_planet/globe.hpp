#pragma once

#include <array>
#include <cstddef>
#include <string_view>
#include <vector>

#include "planetgen/canonical_source.hpp"
#include "support/pool.hpp"
#include "support/split_mix.hpp"
#include "support/vectors.hpp"

// The grid that the planet is made on. The planet must come out the same on every machine, so nothing in this program
// calls the maths library: it gets by with the four basic operations and the square root.
namespace make_planet {

inline constexpr double radius_m = 6'371'000.0;
inline constexpr std::size_t width = planetgen::canonical_grid_width;
inline constexpr std::size_t height = width / 2;
inline constexpr std::size_t cell_count = width * height;

using Cell = std::size_t;

/// One number for each cell.
using Field = std::vector<double>;

template <class Value = double, class Make>
std::vector<Value> map_cells(const Make& make) {
  std::vector<Value> values(cell_count);
  pool::for_each_range(cell_count, width, [&](Cell begin, Cell end) {
    for (Cell cell = begin; cell < end; ++cell) values[cell] = make(cell);
  });
  return values;
}

double cosine(double angle_rad);

glm::dvec3 direction_of(Cell cell);
double latitude_degrees(Cell cell);
double area_m2(Cell cell);

/// Columns wrap around; a step beyond a pole stays in its row.
Cell step(Cell cell, int eastward, int southward);
std::array<Cell, 8> neighbors_of(Cell cell);

/// Each pass averages a cell with its eight neighbours.
Field blurred(Field field, int passes);

/// The value that this share of the planet's area lies above.
double value_exceeded_by(const Field& field, double area_share);

/// A seed of its own for each purpose.
constexpr std::uint64_t seed_for(std::string_view purpose) {
  std::uint64_t seed = planetgen::canonical_planet_seed;
  for (const char letter : purpose) seed = mix64(seed + golden_gamma + letter);
  return seed;
}

/// A noise over the sphere, mostly within [-0.5, 0.5].
struct Noise {
  std::uint64_t seed;
  double frequency;
  std::uint8_t octaves;
  double gain = 0.5;

  double operator()(const glm::dvec3& point) const;
};

/// 0 at `from`, 1 at `to` and level beyond them, in either order.
double ramp(double from, double to, double value);

/// The same, eased at both ends.
double smooth_ramp(double from, double to, double value);

}  // namespace make_planet
