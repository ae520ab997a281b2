#pragma once

#include <compare>
#include <cstdint>
#include <functional>

#include "planet/coordinates.hpp"
#include "support/split_mix.hpp"

namespace engine::planet {

/// A face of the cube that the sphere is projected onto.
enum class CubeFace : std::uint8_t { PosX, NegX, PosY, NegY, PosZ, NegZ };

inline constexpr int cube_face_count = 6;

/// A point of a cube face in gnomonic coordinates, which span [-1, 1].
struct CubeFacePoint {
  CubeFace face = CubeFace::PosX;
  double u = 0.0;
  double v = 0.0;

  /// Where a direction meets the cube. On an edge, x goes before y and y before z.
  static CoordinateResult<CubeFacePoint> from_direction(const glm::dvec3& direction);

  /// Not normalised. The coordinates may lie beyond the face's edge.
  glm::dvec3 direction() const;
};

inline constexpr std::uint8_t max_tile_level = 30;

/// One of the 2^level by 2^level tiles of a cube face. Tiles sort by face, level, column and row.
struct PlanetTileId {
  CubeFace face = CubeFace::PosX;
  std::uint8_t level = 0;
  std::uint32_t x = 0;
  std::uint32_t y = 0;

  static CoordinateResult<PlanetTileId> from_geodetic(const GeodeticCoord& coord, std::uint8_t level);

  glm::dvec3 center_direction() const;
  GeodeticCoord center_geodetic() const;

  /// The tile one cardinal step away, along this face's own axes even where the step leaves the face.
  CoordinateResult<PlanetTileId> neighbor(std::int32_t dx, std::int32_t dy) const;

  auto operator<=>(const PlanetTileId&) const = default;
};

}  // namespace engine::planet

template <>
struct std::hash<engine::planet::PlanetTileId> {
  std::size_t operator()(const engine::planet::PlanetTileId& tile) const {
    const std::uint64_t face_and_level = std::uint64_t{std::to_underlying(tile.face)} << 8 | tile.level;
    return mix64(mix64(face_and_level) ^ (std::uint64_t{tile.x} << 32 | tile.y));
  }
};
