#pragma once

#include <algorithm>
#include <array>
#include <map>
#include <vector>

#include "support/functional.hpp"
#include "support/vectors.hpp"

namespace engine::worldgen::transport {

using CubeCell = std::array<int, 3>;

/// Things on the unit sphere, sorted into the cells of the cube around it. Unlike tiles, the cells have no seams.
template <class Item>
class CubeGrid {
 public:
  explicit CubeGrid(int cells_per_axis) : cells_per_axis_(cells_per_axis) {}

  CubeCell cell_of(const glm::dvec3& unit) const { return {index_of(unit.x), index_of(unit.y), index_of(unit.z)}; }

  void add(const glm::dvec3& unit, const Item& item) { cells_[cell_of(unit)].push_back(item); }

  /// The cells that hold something, with their items in the order they were added.
  const std::map<CubeCell, std::vector<Item>>& cells() const { return cells_; }

  /// Calls `visit(cell, items)` in ascending order for those within `reach` of the centre along every axis.
  template <class Visit>
  void for_each_around(const CubeCell& center, int reach, const Visit& visit) const {
    for (int dx = -reach; dx <= reach; ++dx) {
      for (int dy = -reach; dy <= reach; ++dy) {
        for (int dz = -reach; dz <= reach; ++dz) {
          const CubeCell cell{center[0] + dx, center[1] + dy, center[2] + dz};
          if (const std::vector<Item>* items = find_value(cells_, cell)) visit(cell, *items);
        }
      }
    }
  }

 private:
  int index_of(double component) const {
    return std::clamp(saturating_cast<int>((component + 1.0) * 0.5 * cells_per_axis_), 0, cells_per_axis_ - 1);
  }

  int cells_per_axis_;
  std::map<CubeCell, std::vector<Item>> cells_;
};

}  // namespace engine::worldgen::transport
