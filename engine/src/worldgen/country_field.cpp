/*
 * Converts between a flat index into the owner table and a tile on a cube face, and answers
 * ownership queries by position through that index.
 */
#include "worldgen/country_field.hpp"

namespace engine::worldgen {

using planet::PlanetTileId;

PlanetTileId PlanetCountryField::tile_at(std::size_t index) {
  ensure(index < tile_count, "country field address is valid");
  // This undoes `index_of`, so the two must change together. With 64 tiles to an edge, index 4,165
  // is face 1, row 1, column 5, because (1 * 64 + 1) * 64 + 5 = 4,165.
  return {.face = static_cast<planet::CubeFace>(index / tiles_per_edge / tiles_per_edge),
          .level = level,
          .x = static_cast<std::uint32_t>(index % tiles_per_edge),
          .y = static_cast<std::uint32_t>(index / tiles_per_edge % tiles_per_edge)};
}

std::size_t PlanetCountryField::index_of(const PlanetTileId& tile) {
  return (std::to_underlying(tile.face) * tiles_per_edge + tile.y) * tiles_per_edge + tile.x;
}

planet::CoordinateResult<std::size_t> PlanetCountryField::index_under(const planet::GeodeticCoord& position) {
  return index_of(QM_TRY(PlanetTileId::from_geodetic(position, level)));
}

std::size_t PlanetCountryField::neighbor_of(std::size_t index, int dx, int dy) {
  return index_of(must(tile_at(index).neighbor(dx, dy), "cardinal neighbor is valid"));
}

std::optional<CountryId> PlanetCountryField::owner_at(const planet::GeodeticCoord& position) const {
  const auto index = index_under(position);
  // A position that has no tile reads the same as an unowned tile.
  return index ? owners[*index] : std::nullopt;
}

}  // namespace engine::worldgen
