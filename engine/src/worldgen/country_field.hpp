#pragma once

#include <cstdint>
#include <optional>
#include <vector>

#include "planet/tiles.hpp"
#include "worldgen/ids.hpp"

namespace engine::worldgen {

/// Who owns each coarse tile of the planet. Tiles are indexed face by face and row by row.
struct PlanetCountryField {
  static constexpr std::uint8_t level = 6;
  static constexpr std::uint32_t tiles_per_edge = 1 << level;
  static constexpr std::size_t tile_count = planet::cube_face_count * tiles_per_edge * tiles_per_edge;

  std::vector<std::optional<CountryId>> owners = std::vector<std::optional<CountryId>>(tile_count);

  static planet::PlanetTileId tile_at(std::size_t index);
  static std::size_t index_of(const planet::PlanetTileId& tile);
  static planet::CoordinateResult<std::size_t> index_under(const planet::GeodeticCoord& position);

  /// The index of the tile one cardinal step away.
  static std::size_t neighbor_of(std::size_t index, int dx, int dy);

  std::optional<CountryId> owner_at(const planet::GeodeticCoord& position) const;

  bool operator==(const PlanetCountryField&) const = default;
};

}  // namespace engine::worldgen
