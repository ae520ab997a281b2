/*
 * Builds the east, up and north axes at a position, failing at the planet's centre, where no
 * direction is up.
 */
#include "planet/local_frame.hpp"

namespace engine::planet {

CoordinateResult<PlanetLocalFrame> PlanetLocalFrame::at(const PlanetFixedPosition& position) {
  const glm::dvec3 radial = QM_TRY(unit_direction(position.vector()));
  const GeodeticCoord coord = QM_TRY(position.to_geodetic());
  const double sin_latitude = std::sin(coord.latitude_rad);
  const double sin_longitude = std::sin(coord.longitude_rad);
  const double cos_longitude = std::cos(coord.longitude_rad);
  // East depends on longitude alone, so it keeps unit length even at a pole. There x and z are 0,
  // atan2 gives longitude 0, and east is (0, 0, 1).
  return PlanetLocalFrame{
      .origin = position,
      .east = {-sin_longitude, 0.0, cos_longitude},
      .up = radial,
      .north = {-sin_latitude * cos_longitude, std::cos(coord.latitude_rad), -sin_latitude * sin_longitude},
  };
}

CoordinateResult<PlanetLocalFrame> PlanetLocalFrame::from_geodetic(const GeodeticCoord& coord) {
  return at(QM_TRY(coord.to_fixed()));
}

}  // namespace engine::planet
