/*
 * Does the arithmetic of a latitude and longitude grid whose cells are numbered row by row from
 * the north pole. Directions and areas come from one table of angles that rows and columns share,
 * while neighbours and blurring go through step, which settles what happens at the grid's borders.
 * The ramps and the noise call do not depend on the grid.
 */
#include "globe.hpp"

#include <algorithm>

#include "planetgen/noise.hpp"

namespace make_planet {
namespace {

constexpr double cell_rad = pi<double> / height;

/// The cosine and sine of the angle to the middle of each column. The first half serves for the rows too.
const std::array<glm::dvec2, width> half_steps = [] {
  std::array<glm::dvec2, width> steps;
  for (std::size_t index = 0; index < width; ++index) {
    const double angle_rad = (static_cast<double>(index) + 0.5) * cell_rad;
    // The sine is the cosine a quarter turn back. The table is filled at program start, so
    // initialisers of globals in other files must not call direction_of or area_m2.
    steps[index] = {cosine(angle_rad), cosine(angle_rad - pi<double> / 2)};
  }
  return steps;
}();

}  // namespace

// Sums the Taylor series, making each term from the one before: the factor is -x² / 2 for power 2
// and -x² / 12 for power 4.
double cosine(double angle_rad) {
  constexpr int series_terms = 24;  // enough for a whole turn either way
  double term = 1.0;
  double sum = 1.0;
  for (int power = 2; power <= 2 * series_terms; power += 2) {
    term *= -squared(angle_rad) / (power * (power - 1));
    sum += term;
  }
  return sum;
}

// The y axis points to the north pole: row 0 gives a y just under 1, the middle rows a y near 0.
glm::dvec3 direction_of(Cell cell) {
  const glm::dvec2 from_pole = half_steps[cell / width];
  const glm::dvec2 around = half_steps[cell % width];
  return {from_pole.y * around.x, from_pole.x, from_pole.y * around.y};
}

double latitude_degrees(Cell cell) { return 90.0 - (static_cast<double>(cell / width) + 0.5) * 180.0 / height; }

double area_m2(Cell cell) { return squared(radius_m * cell_rad) * half_steps[cell / width].y; }

Cell step(Cell cell, int eastward, int southward) {
  const Cell row = std::clamp<int>(static_cast<int>(cell / width) + southward, 0, height - 1);
  // Adding width first keeps a westward step from cell 0 above zero: (0 + width - 1) % width is
  // the last column.
  return row * width + (cell + width + eastward) % width;
}

// In the first and last row the list holds the cell itself and repeats its eastern and western
// neighbours, so callers must cope with both.
std::array<Cell, 8> neighbors_of(Cell cell) {
  return {step(cell, -1, 0),  step(cell, 1, 0),  step(cell, 0, -1), step(cell, 0, 1),
          step(cell, -1, -1), step(cell, 1, -1), step(cell, -1, 1), step(cell, 1, 1)};
}

// Averages three cells along the row, then three along the column, which weighs all nine by 1/9
// away from the poles. The second buffer is needed because averaging in place would read values
// already changed.
Field blurred(Field field, int passes) {
  Field across(cell_count);
  const auto average = [](const Field& from, Field& to, int eastward, int southward) {
    pool::for_each_range(cell_count, width, [&](Cell begin, Cell end) {
      for (Cell cell = begin; cell < end; ++cell) {
        to[cell] = (from[step(cell, -eastward, -southward)] + from[cell] + from[step(cell, eastward, southward)]) / 3;
      }
    });
  };
  for (int pass = 0; pass < passes; ++pass) {
    average(field, across, 1, 0);
    average(across, field, 0, 1);
  }
  return field;
}

// Halves the range of values 16 times, down to 1/65,536 of it: too much area above the middle
// raises low, otherwise high drops. The field must not be empty.
double value_exceeded_by(const Field& field, double area_share) {
  constexpr int halvings = 16;
  auto [low, high] = std::ranges::minmax(field);
  for (int halving = 0; halving < halvings; ++halving) {
    const double middle = (low + high) / 2;
    double above_m2 = 0.0;
    for (Cell cell = 0; cell < cell_count; ++cell) above_m2 += field[cell] > middle ? area_m2(cell) : 0.0;
    (above_m2 > area_share * 2 * tau<double> * squared(radius_m) ? low : high) = middle;
  }
  return low;
}

double Noise::operator()(const glm::dvec3& point) const {
  // Off the origin, where the lattices of all octaves would line up.
  return planetgen::fbm(seed, point + glm::dvec3(3.17, 5.43, 7.71), frequency, octaves, gain);
}

// The two ends must differ. A falling ramp works because the signs cancel: ramp(2, -6, -2) is -4 /
// -8 = 0.5.
double ramp(double from, double to, double value) { return std::clamp((value - from) / (to - from), 0.0, 1.0); }

double smooth_ramp(double from, double to, double value) {
  const double t = ramp(from, to, value);
  return t * t * (3.0 - 2.0 * t);
}

}  // namespace make_planet
