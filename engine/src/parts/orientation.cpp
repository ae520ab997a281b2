/*
 * Builds, on first use, one shared table of cube orientations. Starting from the identity, quarter
 * turns are applied until they reach nothing new, and the mirrored half is then derived from those
 * rotations. The order of the turns and of the search therefore decides the index of every entry.
 */
#include "parts/orientation.hpp"

#include <algorithm>
#include <vector>

namespace engine::parts {
namespace {

Orientation turned_about_x(const Orientation& from) { return {{from.rows[0], -from.rows[2], from.rows[1]}}; }
Orientation turned_about_y(const Orientation& from) { return {{-from.rows[2], from.rows[1], from.rows[0]}}; }
Orientation turned_about_z(const Orientation& from) { return {{-from.rows[1], from.rows[0], from.rows[2]}}; }
Orientation mirrored_in_x(const Orientation& from) { return {{-from.rows[0], from.rows[1], from.rows[2]}}; }

/// The four headings first, then whatever further quarter turns reach, in the order in which they reach it.
std::vector<Orientation> proper_rotations() {
  std::vector<Orientation> found{{{Cell(1, 0, 0), Cell(0, 1, 0), Cell(0, 0, 1)}}};
  while (found.size() < 4) found.push_back(turned_about_y(found.back()));
  for (std::size_t index = 0; index < found.size(); ++index) {
    for (const auto turn : {turned_about_x, turned_about_y, turned_about_z}) {
      // A value rather than a reference into `found`, since the push_back below may move the
      // elements.
      const Orientation turned = turn(found[index]);
      if (std::ranges::find(found, turned) == found.end()) found.push_back(turned);
    }
  }
  return found;
}

}  // namespace

const std::array<Orientation, orientation_count>& orientations() {
  static const auto table = [] {
    const std::vector<Orientation> rotations = proper_rotations();
    std::array<Orientation, orientation_count> all;
    std::ranges::copy(rotations, all.begin());
    // Entry 24 + i is rotation i with its first row negated, so 30 mirrors 6.
    std::ranges::transform(rotations, all.begin() + rotations.size(), mirrored_in_x);
    return all;
  }();
  return table;
}

}  // namespace engine::parts
