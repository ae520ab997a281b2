#pragma once

#include <cstdint>
#include <optional>
#include <vector>

#include "parts/cell.hpp"
#include "support/functional.hpp"

namespace engine::parts {

/// A number for some of the cells in a box: a plain array for a box that a blueprint could fill, else a hash map.
class CellIndex {
 public:
  explicit CellIndex(const CellBounds& bounds = {});

  /// For a cell within the bounds, and any number but the largest.
  void set(const Cell& cell, std::uint32_t number) { (dense_.empty() ? sparse_[cell] : dense_[slot(cell)]) = number; }

  /// For any cell.
  std::optional<std::uint32_t> find(const Cell& cell) const {
    if (!bounds_.contains(cell)) return std::nullopt;
    const std::uint32_t* number = dense_.empty() ? find_value(sparse_, cell) : &dense_[slot(cell)];
    return number && *number != unset ? std::optional(*number) : std::nullopt;
  }

 private:
  static constexpr std::uint32_t unset = std::numeric_limits<std::uint32_t>::max();

  std::size_t slot(const Cell& cell) const {
    const Cell offset = cell - bounds_.min;
    return (offset.x * size_.y + offset.y) * size_.z + offset.z;
  }

  CellBounds bounds_;
  Cell size_;
  std::vector<std::uint32_t> dense_;
  CellMap<std::uint32_t> sparse_;
};

}  // namespace engine::parts
