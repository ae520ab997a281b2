/*
 * Keeps a list of items for each occupied grid cell, in a hash map keyed by the packed cell
 * coordinates. Insertion in ascending order keeps each list sorted, so a query within one cell
 * returns the stored list itself, while a wider one merges lists in `scratch`.
 */
#include "support/spatial_index.hpp"

#include <algorithm>

#include "support/functional.hpp"

inline namespace support {
namespace {

std::uint64_t key_of(const glm::ivec2& cell) {
  // Without the inner casts, a negative y would spread its sign over x's half. Cell (1, -1) gives
  // 0x00000001FFFFFFFF.
  return std::uint64_t{static_cast<std::uint32_t>(cell.x)} << 32 | static_cast<std::uint32_t>(cell.y);
}

glm::ivec2 cell_of(std::uint64_t key) { return {static_cast<int>(key >> 32), static_cast<int>(key)}; }

}  // namespace

void SpatialIndex::insert(std::uint32_t item, const CellRange& cells) {
  cells.for_each([&](const glm::ivec2& cell) {
    std::vector<std::uint32_t>& items = cells_[key_of(cell)];
    // Looking at the last item is enough to avoid duplicates, because items arrive in ascending
    // order.
    if (items.empty() || items.back() != item) items.push_back(item);
  });
}

std::span<const std::uint32_t> SpatialIndex::items_of(const glm::ivec2& cell) const {
  const auto* items = find_value(cells_, key_of(cell));
  return items ? std::span(*items) : std::span<const std::uint32_t>();
}

std::span<const std::uint32_t> SpatialIndex::at(const glm::vec2& point) const {
  return items_of(cells_of({point, point}).first);
}

std::span<const std::uint32_t> SpatialIndex::aabb(const Rect& rect, std::vector<std::uint32_t>& scratch) const {
  if (rect.min.x > rect.max.x || rect.min.y > rect.max.y) return {};
  const CellRange range = cells_of(rect);
  if (range.first == range.last) return items_of(range.first);

  scratch.clear();
  const auto gather = [&](std::span<const std::uint32_t> items) {
    scratch.insert(scratch.end(), items.begin(), items.end());
  };
  // Counted in doubles, since a saturated range spans 2^32 cells each way, too many for integers.
  const glm::dvec2 size = glm::dvec2(range.last) - glm::dvec2(range.first) + 1.0;
  if (size.x * size.y <= static_cast<double>(cells_.size())) {
    range.for_each([&](const glm::ivec2& cell) { gather(items_of(cell)); });
  } else {
    for (const auto& [key, items] : cells_) {
      if (range.contains(cell_of(key))) gather(items);
    }
  }
  // An item that touches several cells was gathered once for each.
  std::ranges::sort(scratch);
  scratch.erase(std::unique(scratch.begin(), scratch.end()), scratch.end());
  return scratch;
}

}  // namespace support
