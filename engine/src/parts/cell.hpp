#pragma once

#include <array>
#include <cstdint>
#include <limits>
#include <optional>
#include <string>
#include <tuple>
#include <unordered_map>
#include <unordered_set>

#include "support/split_mix.hpp"
#include "support/vectors.hpp"

namespace engine::parts {

/// A place on a vehicle's grid. Its centre lies at its coordinates times `cell_size_m`.
using Cell = glm::ivec3;

inline constexpr float cell_size_m = 0.5f;

/// The steps to the six cells that share a face with a cell, in the order of `Face`.
inline const std::array<Cell, 6> face_normals{{{1, 0, 0}, {-1, 0, 0}, {0, 1, 0}, {0, -1, 0}, {0, 0, 1}, {0, 0, -1}}};

inline glm::vec3 cell_center_m(const Cell& cell) { return glm::vec3(cell) * cell_size_m; }

/// None when a coordinate would overflow.
inline std::optional<Cell> checked_add(const Cell& cell, const Cell& step) {
  Cell sum;
  if (__builtin_add_overflow(cell.x, step.x, &sum.x) || __builtin_add_overflow(cell.y, step.y, &sum.y) ||
      __builtin_add_overflow(cell.z, step.z, &sum.z)) {
    return std::nullopt;
  }
  return sum;
}

/// Calls `visit` with each cell that shares a face with this one.
template <class Visit>
void for_each_neighbour(const Cell& cell, Visit visit) {
  for (const Cell& normal : face_normals) {
    if (const std::optional<Cell> neighbour = checked_add(cell, normal)) visit(*neighbour);
  }
}

/// As messages show it: "[-3, 0, 12]".
std::string cell_text(const Cell& cell);

/// By x, then y, then z.
struct CellOrder {
  bool operator()(const Cell& a, const Cell& b) const { return std::tie(a.x, a.y, a.z) < std::tie(b.x, b.y, b.z); }
};

struct CellHash {
  std::size_t operator()(const Cell& cell) const noexcept {
    std::uint64_t hash = 0;
    for (const std::int32_t coordinate : {cell.x, cell.y, cell.z}) {
      hash = hash * golden_gamma + static_cast<std::uint32_t>(coordinate);
    }
    return hash;
  }
};

template <class Value>
using CellMap = std::unordered_map<Cell, Value, CellHash>;
using CellSet = std::unordered_set<Cell, CellHash>;

/// A box of cells, both corners included. It starts empty.
struct CellBounds {
  Cell min{std::numeric_limits<std::int32_t>::max()};
  Cell max{std::numeric_limits<std::int32_t>::min()};

  void enclose(const CellBounds& other) {
    min = glm::min(min, other.min);
    max = glm::max(max, other.max);
  }

  bool contains(const Cell& cell) const {
    return cell.x >= min.x && cell.x <= max.x && cell.y >= min.y && cell.y <= max.y && cell.z >= min.z &&
           cell.z <= max.z;
  }
};

}  // namespace engine::parts
