#pragma once

#include <array>
#include <cstdint>

#include "parts/cell.hpp"

namespace engine::parts {

/// One way to turn or mirror a cube onto itself: a signed permutation matrix.
struct Orientation {
  std::array<Cell, 3> rows;

  /// From a part's own frame into the vehicle's.
  template <class Number>
  glm::vec<3, Number> operator*(const glm::vec<3, Number>& local) const {
    const auto along = [&](glm::vec<3, Number> row) { return row.x * local.x + row.y * local.y + row.z * local.z; };
    return {along(rows[0]), along(rows[1]), along(rows[2])};
  }

  bool operator==(const Orientation&) const = default;
};

inline constexpr std::size_t orientation_count = 48;

/// The 24 rotations, then the same with x mirrored. Designs store places in this list, so its order is fixed.
const std::array<Orientation, orientation_count>& orientations();

/// Any rotation index will do: it counts modulo 48.
inline const Orientation& rotation_basis(std::uint8_t rotation) { return orientations()[rotation % orientation_count]; }

constexpr bool orientation_is_mirrored(std::uint8_t rotation) {
  return rotation % orientation_count >= orientation_count / 2;
}

}  // namespace engine::parts
