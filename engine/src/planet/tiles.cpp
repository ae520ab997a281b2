/*
 * Converts between directions, points on cube faces and tile ids. A direction is projected onto
 * the face of its largest component, and its two face coordinates are scaled to a column and a
 * row; the way back starts from a tile's centre. Neighbours are found by going out and in again,
 * which needs no table of adjoining faces. The signs in on_dominant_face and
 * CubeFacePoint::direction are inverses and must change together.
 */
#include "planet/tiles.hpp"

#include <algorithm>

namespace engine::planet {
namespace {

double tiles_per_edge(std::uint8_t level) { return std::ldexp(1.0, level); }

// The divisor is the largest component of a unit vector, so it is not zero. For (0.6, 0, -0.8) the
// face is NegZ with u = -0.75 and v = 0.
CubeFacePoint on_dominant_face(const glm::dvec3& unit) {
  const glm::dvec3 size = glm::abs(unit);
  if (size.x >= size.y && size.x >= size.z) {
    if (unit.x >= 0.0) return {CubeFace::PosX, -unit.z / size.x, unit.y / size.x};
    return {CubeFace::NegX, unit.z / size.x, unit.y / size.x};
  }
  if (size.y >= size.z) {
    if (unit.y >= 0.0) return {CubeFace::PosY, unit.x / size.y, -unit.z / size.y};
    return {CubeFace::NegY, unit.x / size.y, unit.z / size.y};
  }
  if (unit.z >= 0.0) return {CubeFace::PosZ, unit.x / size.z, unit.y / size.z};
  return {CubeFace::NegZ, -unit.x / size.z, unit.y / size.z};
}

CoordinateResult<PlanetTileId> tile_toward(const glm::dvec3& direction, std::uint8_t level) {
  if (level > max_tile_level) return std::unexpected(CoordinateError::TileLevelOutOfRange);
  const CubeFacePoint point = QM_TRY(CubeFacePoint::from_direction(direction));
  const double count = tiles_per_edge(level);
  // At level 2, u = 0.3 gives 2.6 and so column 2. The far edge, u = 1, gives 4, which the clamp
  // pulls back to the last column, 3.
  const auto index = [&](double coordinate) {
    return saturating_cast<std::uint32_t>(std::clamp(std::floor((coordinate + 1.0) * 0.5 * count), 0.0, count - 1.0));
  };
  return PlanetTileId{point.face, level, index(point.u), index(point.v)};
}

CubeFacePoint center_of(const PlanetTileId& tile) {
  const double count = tiles_per_edge(tile.level);
  const auto edge = [&](double index) { return index / count * 2.0 - 1.0; };
  const auto middle = [&](double index) { return (edge(index + 1.0) + edge(index)) * 0.5; };
  return {tile.face, middle(tile.x), middle(tile.y)};
}

}  // namespace

CoordinateResult<CubeFacePoint> CubeFacePoint::from_direction(const glm::dvec3& direction) {
  const CubeFacePoint point = on_dominant_face(QM_TRY(unit_direction(direction)));
  return CubeFacePoint{point.face, std::clamp(point.u, -1.0, 1.0), std::clamp(point.v, -1.0, 1.0)};
}

glm::dvec3 CubeFacePoint::direction() const {
  switch (face) {
    case CubeFace::PosX: return {1.0, v, -u};
    case CubeFace::NegX: return {-1.0, v, u};
    case CubeFace::PosY: return {u, 1.0, -v};
    case CubeFace::NegY: return {u, -1.0, v};
    case CubeFace::PosZ: return {u, v, 1.0};
    case CubeFace::NegZ: return {-u, v, -1.0};
  }
  broken_invariant("a cube has six faces");
}

CoordinateResult<PlanetTileId> PlanetTileId::from_geodetic(const GeodeticCoord& coord, std::uint8_t level) {
  return tile_toward(QM_TRY(coord.to_fixed()).vector(), level);
}

glm::dvec3 PlanetTileId::center_direction() const {
  return must(unit_direction(center_of(*this).direction()), "valid tile centre must map to the sphere");
}

GeodeticCoord PlanetTileId::center_geodetic() const {
  return must(PlanetFixedPosition::from_vector(center_direction() * planet_radius_m).to_geodetic(),
              "valid tile centre must have a geodetic coordinate");
}

CoordinateResult<PlanetTileId> PlanetTileId::neighbor(std::int32_t dx, std::int32_t dy) const {
  // Widened first, because the magnitude of the least 32-bit integer does not fit in 32 bits.
  if (std::abs(std::int64_t{dx}) + std::abs(std::int64_t{dy}) != 1) {
    return std::unexpected(CoordinateError::InvalidNeighborOffset);
  }
  const CubeFacePoint center = center_of(*this);
  const double step = 2.0 / tiles_per_edge(level);
  // Past an edge the point projects onto the adjoining face. At level 2, a step of +1 in x from
  // column 3, row 2 of PosX moves u from 0.75 to 1.25, which lands in column 0, row 2 of NegZ.
  const CubeFacePoint moved{face, center.u + step * dx, center.v + step * dy};
  return tile_toward(QM_TRY(unit_direction(moved.direction())), level);
}

}  // namespace engine::planet
