/*
 * Lays a lattice of points over the corridor between two places and bounds from below how long a
 * walk across it must be. The constructor fixes the spacing, the extent and the shortest possible
 * steps, on which the other methods rely.
 */
#include "worldgen/transport/lattice.hpp"

#include <algorithm>

#include "worldgen/sphere.hpp"
#include "worldgen/transport/geodesic.hpp"

namespace engine::worldgen::transport {
namespace {

constexpr double max_columns = 128.0;
constexpr double min_step_m = 2'000.0;
constexpr double max_half_width_m = 200'000.0;

/// Covers the rounding of a step's length, and the curvature within one step.
constexpr double length_margin = 0.99999;

int steps_to_cover(double length_m, double step_m) {
  return std::max(saturating_cast<int>(std::ceil(length_m / step_m)), 1);
}

}  // namespace

CorridorLattice::CorridorLattice(const planet::GeodeticCoord& from, const planet::GeodeticCoord& to)
    : from_(from), to_(to) {
  const double length_m = distance_m(from, to);
  // Over 1,000 km the step is 7,812.5 m, with 128 columns and 26 rows to either side. Over 100 km
  // the minimum step applies, which leaves 50 columns and 25 rows a side.
  step_m_ = std::max(length_m / max_columns, min_step_m);
  last_column_ = steps_to_cover(length_m, step_m_);
  half_width_ = steps_to_cover(std::min(0.5 * length_m, max_half_width_m), step_m_);
  // The normal of the great circle's plane, towards which the rows are offset. Coinciding ends
  // define no plane, so a fixed axis stands in.
  side_ = try_normalize(glm::cross(from.direction(), to.direction())).value_or(glm::dvec3(0.0, 1.0, 0.0));

  const GreatArc arc(from, to);
  // The last column is left out because its only slot is the target, which `position_of` answers
  // from `to_`.
  for (int column = 0; column < last_column_; ++column) {
    column_centers_.push_back(arc.at(static_cast<double>(column) / last_column_).direction());
  }

  // The columns draw together away from the great circle, as meridians do away from the equator.
  const double narrowing = std::cos(half_width_ * step_m_ / planet::planet_radius_m);
  least_column_step_m_ = length_m / last_column_ * narrowing * length_margin;
  least_row_step_m_ = step_m_ * length_margin;
  least_diagonal_m_ = std::hypot(least_column_step_m_, least_row_step_m_);
}

planet::GeodeticCoord CorridorLattice::position_of(Slot slot) const {
  if (slot == start()) return from_;
  if (slot == target()) return to_;
  const double aside_rad = (row_of(slot) - half_width_) * step_m_ / planet::planet_radius_m;
  return geodetic_of(
      glm::normalize(std::cos(aside_rad) * column_centers_[column_of(slot)] + std::sin(aside_rad) * side_));
}

double CorridorLattice::least_distance_m(Slot from, Slot to) const {
  const int columns = std::abs(column_of(to) - column_of(from));
  const int rows = std::abs(row_of(to) - row_of(from));
  // Five columns and two rows take two diagonals and three column steps.
  const int diagonals = std::min(columns, rows);
  return diagonals * least_diagonal_m_ + (columns - diagonals) * least_column_step_m_ +
         (rows - diagonals) * least_row_step_m_;
}

}  // namespace engine::worldgen::transport
