#pragma once

#include <cstdint>
#include <optional>
#include <vector>

#include "parts/block_kind.hpp"
#include "parts/cell.hpp"
#include "parts/orientation.hpp"

namespace engine::parts {

/// The box of cells that a placed block covers. Unlike the block, it answers without looking into the catalog.
class Footprint {
 public:
  /// None when a cell would lie beyond the range of the coordinates.
  static std::optional<Footprint> of(const Cell& anchor, const PartDefinition& part, std::uint8_t rotation);

  const CellBounds& bounds() const { return bounds_; }
  Cell dimensions_cells() const { return bounds_.max - bounds_.min + 1; }
  std::uint32_t cell_count() const { return size_.x * size_.y * size_.z; }

  /// With the part's own x outermost and its z innermost, starting at the anchor.
  template <class Visit>
  void for_each_cell(Visit visit) const {
    for (int x = 0; x < size_.x; ++x) {
      for (int y = 0; y < size_.y; ++y) {
        for (int z = 0; z < size_.z; ++z) visit(anchor_ + *orientation_ * Cell(x, y, z));
      }
    }
  }

  /// The mean of the cells, in cells.
  glm::vec3 centroid() const;

  glm::vec3 center_m() const { return centroid() * cell_size_m; }
  glm::vec3 size_m() const { return glm::vec3(dimensions_cells()) * cell_size_m; }

  /// The cell furthest along the direction; among those the one nearest the centre line, and among those the last.
  Cell boundary_cell(const Cell& direction) const;

 private:
  Footprint() = default;

  Cell anchor_;
  Cell size_;  ///< along the part's own axes
  const Orientation* orientation_ = nullptr;
  CellBounds bounds_;
};

/// One part of a design.
struct PlacedBlock {
  Cell coord;  ///< the anchor: where the part's own cell (0, 0, 0) lies
  BlockKind kind;
  std::uint8_t rotation = 0;

  std::optional<Footprint> footprint() const { return Footprint::of(coord, kind.definition(), rotation); }

  // A block without a footprint covers no cell, but measures as if it were its anchor alone.
  std::vector<Cell> occupied_cells() const;
  Cell dimensions_cells() const;
  Cell boundary_cell(const Cell& direction) const;

  /// The cell just outside the middle of a face, where a pipe or a jointed body attaches.
  Cell cell_beyond(const Cell& face_normal) const;

  bool operator==(const PlacedBlock&) const = default;
};

constexpr auto schema_of(schema::Of<PlacedBlock>) {
  using Self = PlacedBlock;
  return schema::record("PlacedBlock", QM_FIELD(coord), QM_FIELD(kind).via<AsCanonicalId>(), QM_FIELD(rotation));
}

/// The cells of the block's footprint in order, if it has one.
std::optional<std::vector<Cell>> checked_footprint_cells(const Cell& coord, BlockKind kind, std::uint8_t rotation);

}  // namespace engine::parts
