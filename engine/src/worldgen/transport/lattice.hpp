#pragma once

#include <cstddef>
#include <cstdint>
#include <vector>

#include "planet/coordinates.hpp"

namespace engine::worldgen::transport {

/// The points that a road between two places may go through: columns along the great circle, rows to either side of it.
/// The first and the last column hold nothing but the two places.
class CorridorLattice {
 public:
  using Slot = std::uint32_t;

  CorridorLattice(const planet::GeodeticCoord& from, const planet::GeodeticCoord& to);

  std::size_t slot_count() const { return (last_column_ + 1) * row_count(); }
  Slot start() const { return slot_at(0, half_width_); }
  Slot target() const { return slot_at(last_column_, half_width_); }

  /// False when the ends are so near that there is no column between them.
  bool has_inner_columns() const { return last_column_ >= 2; }

  planet::GeodeticCoord position_of(Slot slot) const;

  /// Calls `visit(neighbor)` for each of the eight slots around this one that the lattice holds.
  template <class Visit>
  void for_each_neighbor(Slot slot, const Visit& visit) const {
    const int own_column = column_of(slot);
    const int own_row = row_of(slot);
    for (int column = own_column - 1; column <= own_column + 1; ++column) {
      for (int row = own_row - 1; row <= own_row + 1; ++row) {
        if (holds(column, row) && slot_at(column, row) != slot) visit(slot_at(column, row));
      }
    }
  }

  /// No walk from neighbour to neighbour between the two slots is shorter.
  double least_distance_m(Slot from, Slot to) const;

 private:
  int row_count() const { return 2 * half_width_ + 1; }
  Slot slot_at(int column, int row) const { return column * row_count() + row; }
  int column_of(Slot slot) const { return slot / row_count(); }
  int row_of(Slot slot) const { return slot % row_count(); }

  bool holds(int column, int row) const {
    if (column == 0 || column == last_column_) return row == half_width_;
    return column > 0 && column < last_column_ && row >= 0 && row < row_count();
  }

  planet::GeodeticCoord from_;
  planet::GeodeticCoord to_;
  double step_m_;
  int last_column_;
  int half_width_;
  glm::dvec3 side_;
  std::vector<glm::dvec3> column_centers_;
  double least_column_step_m_;
  double least_row_step_m_;
  double least_diagonal_m_;
};

}  // namespace engine::worldgen::transport
