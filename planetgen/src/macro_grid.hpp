#pragma once

#include <array>
#include <cstdint>

#include "planetgen/layers.hpp"
#include "planetgen/packed_list.hpp"
#include "support/vectors.hpp"

namespace planetgen {

inline constexpr std::size_t month_count = 12;

/// A lake with less rain than this has no outflow.
inline constexpr float min_fresh_precipitation_m = 0.45f;

enum class WaterbodyKind : std::uint8_t { None, Fresh, Salt };

/// Everything that an archive says about one point.
struct PlanetArchiveSample {
  std::array<float, month_count> monthly_temperature{};
  std::array<float, month_count> monthly_amount{};
  std::array<float, month_count> monthly_fraction{};
  LayerValues layers;  ///< the continuous ones; the categorical ones follow as integers
  std::uint32_t waterbody_id = 0;
  std::uint32_t layer40_id = 0;
  float layer51_cold = 0.0f;
  float layer51_warm = 0.0f;
  std::uint16_t plate_id = 0;
  std::uint8_t biome_code = 0;
  std::uint8_t layer18_class = 0;
  std::uint8_t layer55_class = 0;
  WaterbodyKind waterbody_kind = WaterbodyKind::None;
};

/// A point among four cell centres. It reads one layer at a time, so that a caller pays only for those it needs.
struct GridPoint {
  PackedList<float> values;
  std::size_t north_west = 0;  ///< the index of the cell's first value
  std::size_t north_east = 0;
  std::size_t south_west = 0;
  std::size_t south_east = 0;
  float eastward = 0.0f;
  float southward = 0.0f;

  float interpolated(LayerQuantity layer) const {
    const std::size_t offset = std::to_underlying(layer);
    const float north = values[north_east + offset] * eastward + values[north_west + offset] * (1.0f - eastward);
    const float south = values[south_east + offset] * eastward + values[south_west + offset] * (1.0f - eastward);
    return (1.0f - southward) * north + southward * south;
  }

  /// A categorical layer of the nearest cell.
  std::uint32_t category(LayerQuantity layer) const {
    const std::size_t north = eastward < 0.5f ? north_west : north_east;
    const std::size_t south = eastward < 0.5f ? south_west : south_east;
    return saturating_cast<std::uint32_t>(values[(southward < 0.5f ? north : south) + std::to_underlying(layer)]);
  }

  WaterbodyKind waterbody_kind() const;
};

struct LatLon {
  double latitude_rad;
  double longitude_rad;

  /// Of a direction of any length, with y the polar axis.
  static LatLon of(const glm::dvec3& direction);
};

/// Cells of equal latitude and longitude steps, in rows from the north pole and columns eastward from longitude 0.
struct MacroGrid {
  PackedList<float> values;  ///< every layer of one cell, then the next cell's
  std::uint32_t width = 0;
  std::uint32_t height = 0;

  std::uint64_t cell_count() const { return std::uint64_t{width} * height; }
  LayerValues cell(std::size_t index) const { return {values.group<layer_count>(index)}; }

  /// The index of the cell that the point lies in.
  std::size_t cell_containing(const LatLon& place) const;

  GridPoint locate(const LatLon& place) const;

  /// The monthly values stay zero.
  PlanetArchiveSample sample_lat_lon(double latitude_rad, double longitude_rad) const;
};

}  // namespace planetgen
