#pragma once

#include <cstdint>
#include <span>
#include <unordered_map>
#include <vector>

#include "support/rect.hpp"

inline namespace support {

/// A block of square cells, both ends included.
struct CellRange {
  glm::ivec2 first;
  glm::ivec2 last;

  /// The cells that a rectangle touches, on a grid whose cell (0, 0) starts at the origin.
  static CellRange covering(const Rect& rect, float cell_size_m) {
    const float cells_per_m = 1.0f / cell_size_m;
    const auto cell = [&](float coordinate) { return saturating_cast<int>(std::floor(coordinate * cells_per_m)); };
    return {{cell(rect.min.x), cell(rect.min.y)}, {cell(rect.max.x), cell(rect.max.y)}};
  }

  bool contains(const glm::ivec2& cell) const {
    return first.x <= cell.x && cell.x <= last.x && first.y <= cell.y && cell.y <= last.y;
  }

  /// Row by row, from the lowest z and the lowest x.
  template <class Visit>
  void for_each(const Visit& visit) const {
    for (std::int64_t z = first.y; z <= last.y; ++z) {
      for (std::int64_t x = first.x; x <= last.x; ++x) visit(glm::ivec2(x, z));
    }
  }

  bool operator==(const CellRange&) const = default;
};

/// Finds numbered items on a plane by the square cells that they touch.
class SpatialIndex {
 public:
  explicit SpatialIndex(float cell_size_m) : cell_size_m_(cell_size_m) {}

  CellRange cells_of(const Rect& rect) const { return CellRange::covering(rect, cell_size_m_); }

  /// Items come in ascending order; one item may come several times in a row.
  void insert(std::uint32_t item, const CellRange& cells);

  /// The items of the point's own cell, ascending.
  std::span<const std::uint32_t> at(const glm::vec2& point) const;

  /// The items of every cell that the rectangle touches, ascending and each once. The answer may lie in `scratch`.
  /// However large the rectangle, this costs no more than one walk over the occupied cells.
  std::span<const std::uint32_t> aabb(const Rect& rect, std::vector<std::uint32_t>& scratch) const;

 private:
  std::span<const std::uint32_t> items_of(const glm::ivec2& cell) const;

  float cell_size_m_;
  std::unordered_map<std::uint64_t, std::vector<std::uint32_t>> cells_;
};

}  // namespace support
