#include "vehicle/compartments.hpp"

namespace engine::vehicle {
namespace {

/// Far more than any workspace holds. A hull that spans more is not searched for air.
constexpr double max_searched_cells = 1 << 26;

enum class Filling : std::uint8_t { Empty, Part, Hull, Seen };

/// What fills each cell of the box around a hull.
class HullBox {
 public:
  HullBox(const parts::CellBounds& bounds, const BlockLayout& layout)
      : bounds_(bounds), size_(bounds.max - bounds.min + 1), fillings_(size_.x * size_.y * size_.z) {
    for (const ResolvedBlock& block : layout.blocks()) {
      const Filling filling = block.part->seals_hull ? Filling::Hull : Filling::Part;
      block.cells.for_each_cell([&](const Cell& cell) {
        if (bounds_.contains(cell)) at(cell) = std::max(at(cell), filling);
      });
    }
  }

  /// Calls `visit` with each cell in sorted order.
  template <class Visit>
  void for_each_cell(Visit visit) const {
    for (int x = 0; x < size_.x; ++x) {
      for (int y = 0; y < size_.y; ++y) {
        for (int z = 0; z < size_.z; ++z) visit(bounds_.min + Cell(x, y, z));
      }
    }
  }

  bool is_on_face(const Cell& cell) const {
    return glm::any(glm::equal(cell, bounds_.min)) || glm::any(glm::equal(cell, bounds_.max));
  }
  bool is_hull(const Cell& cell) { return at(cell) == Filling::Hull; }

  /// The cells not seen before that hang together with the seed and are filled no tighter than `passable`.
  std::vector<Cell> explore(const Cell& seed, Filling passable) {
    return connected_cells(seed, [&](const Cell& cell) {
      if (!bounds_.contains(cell) || at(cell) > passable) return false;
      at(cell) = Filling::Seen;
      return true;
    });
  }

 private:
  Filling& at(const Cell& cell) {
    const Cell offset = cell - bounds_.min;
    return fillings_[(offset.x * size_.y + offset.y) * size_.z + offset.z];
  }

  parts::CellBounds bounds_;
  Cell size_;
  std::vector<Filling> fillings_;
};

std::optional<parts::CellBounds> hull_bounds(const BlockLayout& layout) {
  parts::CellBounds bounds;
  for (const ResolvedBlock& block : layout.blocks()) {
    if (block.part->seals_hull) bounds.enclose(block.cells.bounds());
  }
  const glm::dvec3 size = glm::dvec3(bounds.max) - glm::dvec3(bounds.min) + 1.0;
  if (size.x <= 0.0 || size.x * size.y * size.z > max_searched_cells) return std::nullopt;
  return bounds;
}

/// A hull cell comes once for each face that it shares with the pocket.
std::vector<Cell> walls_of(std::span<const Cell> pocket, HullBox& box) {
  std::vector<Cell> walls;
  for (const Cell& cell : pocket) {
    parts::for_each_neighbour(cell, [&](const Cell& neighbour) {
      if (box.is_hull(neighbour)) walls.push_back(neighbour);
    });
  }
  return walls;
}

std::vector<Cell> sorted_set(std::vector<Cell> cells) {
  std::ranges::sort(cells, parts::CellOrder());
  cells.erase(std::unique(cells.begin(), cells.end()), cells.end());
  return cells;
}

}  // namespace

std::vector<CompartmentDefinition> find_compartments(const BlockLayout& layout, const parts::CellIndex& body_by_cell) {
  const std::optional<parts::CellBounds> bounds = hull_bounds(layout);
  if (!bounds) return {};

  // Water gets in through every face of the box, and past every part that does not seal.
  HullBox box(*bounds, layout);
  box.for_each_cell([&](const Cell& cell) {
    if (box.is_on_face(cell)) box.explore(cell, Filling::Part);
  });

  std::vector<CompartmentDefinition> compartments;
  box.for_each_cell([&](const Cell& cell) {
    const std::vector<Cell> pocket = box.explore(cell, Filling::Empty);
    if (pocket.empty()) return;
    const std::vector<Cell> walls = walls_of(pocket, box);
    if (const std::optional<std::uint32_t> body = majority_body(walls, body_by_cell)) {
      compartments.push_back({.cells = sorted_set(pocket),
                              .hull_cells = sorted_set(walls),
                              .id = static_cast<std::uint32_t>(compartments.size()),
                              .body = *body,
                              .volume_m3 = cell_volume_m3 * static_cast<float>(pocket.size())});
    }
  });
  return compartments;
}

}  // namespace engine::vehicle
