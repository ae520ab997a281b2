/*
 * Converts between geodetic and Cartesian positions and measures along great circles. Functions
 * that return a result check their input first and pass on the first error, and the angles they
 * return are wrapped to the same half-open range.
 */
#include "planet/coordinates.hpp"

#include <algorithm>
#include <array>

namespace engine::planet {

std::string_view describe(CoordinateError error) {
  // The enumerator's value is the index, so the messages must keep the order of CoordinateError.
  static constexpr std::array messages{
      "coordinate components must be finite",           "latitude must lie between -pi/2 and pi/2 radians",
      "the planet centre has no geodetic coordinate",   "altitude must place the coordinate outside the planet centre",
      "direction must be finite and non-zero",          "planet tile level exceeds the supported range",
      "planet tile coordinate exceeds its face bounds", "tile neighbor offset must be one cardinal step",
  };
  return messages[std::to_underlying(error)];
}

double wrap_longitude(double longitude_rad) {
  // The shift by pi makes the remainder start at -pi. For 3pi/2 the sum 5pi/2 leaves pi/2, giving
  // -pi/2, and pi itself becomes -pi.
  return euclidean_remainder(longitude_rad + pi<double>, tau<double>) - pi<double>;
}

// Squaring a component of 1e200 would overflow, which hypot avoids.
double robust_length(const glm::dvec3& vector) { return std::hypot(std::hypot(vector.x, vector.y), vector.z); }

CoordinateResult<glm::dvec3> unit_direction(const glm::dvec3& vector) {
  if (!is_finite(vector)) return std::unexpected(CoordinateError::NonFinite);
  const double length = robust_length(vector);
  if (length == 0.0) return std::unexpected(CoordinateError::InvalidDirection);
  return vector / length;
}

CoordinateResult<GeodeticCoord> GeodeticCoord::validate() const {
  if (!is_finite(glm::dvec3(latitude_rad, longitude_rad, altitude_m))) {
    return std::unexpected(CoordinateError::NonFinite);
  }
  if (std::abs(latitude_rad) > pi<double> / 2) return std::unexpected(CoordinateError::LatitudeOutOfRange);
  // Above this bound the distance from the centre is positive, so to_fixed can't collapse to the
  // centre or flip to the far side.
  if (altitude_m <= -planet_radius_m) return std::unexpected(CoordinateError::AltitudeBelowPlanetCenter);
  return GeodeticCoord{latitude_rad, wrap_longitude(longitude_rad), altitude_m};
}

CoordinateResult<PlanetFixedPosition> GeodeticCoord::to_fixed() const {
  const GeodeticCoord valid = QM_TRY(validate());
  const double radius_m = valid.altitude_m + planet_radius_m;
  // The distance from the polar axis shrinks with latitude. At latitude 0, longitude pi/2 and
  // altitude 0, x is about 0, y is 0 and z is 6371000.
  const double from_axis_m = std::cos(valid.latitude_rad) * radius_m;
  return PlanetFixedPosition{from_axis_m * std::cos(valid.longitude_rad), radius_m * std::sin(valid.latitude_rad),
                             from_axis_m * std::sin(valid.longitude_rad)};
}

glm::dvec3 GeodeticCoord::direction() const {
  const double from_axis = std::cos(latitude_rad);
  return {from_axis * std::cos(longitude_rad), std::sin(latitude_rad), from_axis * std::sin(longitude_rad)};
}

CoordinateResult<GeodeticCoord> PlanetFixedPosition::to_geodetic() const {
  if (!is_finite(vector())) return std::unexpected(CoordinateError::NonFinite);
  const double radius_m = robust_length(vector());
  if (radius_m == 0.0) return std::unexpected(CoordinateError::PositionAtPlanetCenter);
  // Rounding can push the ratio just past 1, where asin would give NaN.
  const double latitude_rad = std::asin(std::clamp(y_m / radius_m, -1.0, 1.0));
  // Validation turns a longitude of pi from atan2 into -pi. It also rejects a point so near the
  // centre that its altitude rounds to minus the radius.
  return GeodeticCoord{latitude_rad, std::atan2(z_m, x_m), radius_m - planet_radius_m}.validate();
}

CoordinateResult<double> great_circle_distance_m(const GeodeticCoord& a, const GeodeticCoord& b) {
  const GeodeticCoord start = QM_TRY(a.validate());
  const GeodeticCoord end = QM_TRY(b.validate());
  const double eastward_rad = wrap_longitude(end.longitude_rad - start.longitude_rad);
  // The haversine form stays accurate for close points, where an arccosine would lose digits. A
  // quarter turn along the equator gives 0.5, whose root has the arcsine pi/4, and times twice the
  // radius that is about 10007543 m.
  const double haversine =
      squared(std::sin(eastward_rad / 2)) * (std::cos(end.latitude_rad) * std::cos(start.latitude_rad)) +
      squared(std::sin((end.latitude_rad - start.latitude_rad) / 2));
  return std::asin(std::sqrt(std::clamp(haversine, 0.0, 1.0))) * (2 * planet_radius_m);
}

CoordinateResult<double> initial_bearing_rad(const GeodeticCoord& from, const GeodeticCoord& to) {
  const GeodeticCoord start = QM_TRY(from.validate());
  const GeodeticCoord end = QM_TRY(to.validate());
  const double eastward_rad = wrap_longitude(end.longitude_rad - start.longitude_rad);
  const double east = std::sin(eastward_rad) * std::cos(end.latitude_rad);
  const double north = std::cos(start.latitude_rad) * std::sin(end.latitude_rad) -
                       (std::cos(end.latitude_rad) * std::sin(start.latitude_rad)) * std::cos(eastward_rad);
  // Due south can come out of atan2 as pi, which wrapping turns into -pi.
  return wrap_longitude(std::atan2(east, north));
}

}  // namespace engine::planet
