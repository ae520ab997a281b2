#pragma once

#include <cstdint>
#include <string_view>

#include "support/result.hpp"
#include "support/schema.hpp"
#include "support/vectors.hpp"

namespace engine::planet {

/// The sphere of altitude 0.
inline constexpr double planet_radius_m = 6'371'000.0;

enum class CoordinateError : std::uint8_t {
  NonFinite,
  LatitudeOutOfRange,
  PositionAtPlanetCenter,
  AltitudeBelowPlanetCenter,
  InvalidDirection,
  TileLevelOutOfRange,
  TileCoordinateOutOfRange,
  InvalidNeighborOffset,
};

std::string_view describe(CoordinateError error);

template <class T>
using CoordinateResult = Result<T, CoordinateError>;

struct PlanetFixedPosition;

/// A place by latitude, longitude and height above the sphere.
struct GeodeticCoord {
  double latitude_rad = 0.0;
  double longitude_rad = 0.0;
  double altitude_m = 0.0;

  /// The same place with its longitude wrapped, if it is a place at all.
  CoordinateResult<GeodeticCoord> validate() const;

  /// The Cartesian point of the validated coordinate.
  CoordinateResult<PlanetFixedPosition> to_fixed() const;

  /// The unit vector from the planet's centre. Nothing is checked or wrapped.
  glm::dvec3 direction() const;

  bool operator==(const GeodeticCoord&) const = default;
};

constexpr auto schema_of(schema::Of<GeodeticCoord>) {
  using Self = GeodeticCoord;
  return schema::record("GeodeticCoord", QM_FIELD(latitude_rad), QM_FIELD(longitude_rad), QM_FIELD(altitude_m));
}

/// A point relative to the planet's centre: y to the north pole, x to longitude 0 and z to longitude pi/2.
struct PlanetFixedPosition {
  double x_m = 0.0;
  double y_m = 0.0;
  double z_m = 0.0;

  static PlanetFixedPosition from_vector(const glm::dvec3& point_m) { return {point_m.x, point_m.y, point_m.z}; }
  glm::dvec3 vector() const { return {x_m, y_m, z_m}; }

  CoordinateResult<GeodeticCoord> to_geodetic() const;

  bool operator==(const PlanetFixedPosition&) const = default;
};

constexpr auto schema_of(schema::Of<PlanetFixedPosition>) {
  using Self = PlanetFixedPosition;
  return schema::record("PlanetFixedPosition", QM_FIELD(x_m), QM_FIELD(y_m), QM_FIELD(z_m));
}

/// The same angle in [-pi, pi).
double wrap_longitude(double longitude_rad);

/// The length of a vector, without overflow or underflow on the way.
double robust_length(const glm::dvec3& vector);

/// The vector divided by its robust length.
CoordinateResult<glm::dvec3> unit_direction(const glm::dvec3& vector);

/// The distance along the sphere. Altitudes must be valid but make no difference.
CoordinateResult<double> great_circle_distance_m(const GeodeticCoord& a, const GeodeticCoord& b);

/// The heading at the start of the great circle, in [-pi, pi): 0 is north and pi/2 is east.
CoordinateResult<double> initial_bearing_rad(const GeodeticCoord& from, const GeodeticCoord& to);

}  // namespace engine::planet
