#pragma once

#include "planet/coordinates.hpp"

namespace engine::planet {

/// A tangent frame. Everything that moves keeps single-precision (east, up, north) coordinates in one that is near.
struct PlanetLocalFrame {
  PlanetFixedPosition origin;  ///< where the frame was made, at whatever altitude
  glm::dvec3 east;
  glm::dvec3 up;
  glm::dvec3 north;

  static CoordinateResult<PlanetLocalFrame> at(const PlanetFixedPosition& position);
  static CoordinateResult<PlanetLocalFrame> from_geodetic(const GeodeticCoord& coord);

  glm::vec3 fixed_to_local_f32(const PlanetFixedPosition& position) const {
    const glm::dvec3 offset_m = position.vector() - origin.vector();
    return glm::vec3(glm::dvec3(glm::dot(east, offset_m), glm::dot(up, offset_m), glm::dot(north, offset_m)));
  }

  PlanetFixedPosition local_f32_to_fixed(const glm::vec3& local) const {
    const glm::dvec3 wide(local);
    return PlanetFixedPosition::from_vector(((origin.vector() + east * wide.x) + up * wide.y) + north * wide.z);
  }

  bool operator==(const PlanetLocalFrame&) const = default;
};

constexpr auto schema_of(schema::Of<PlanetLocalFrame>) {
  using Self = PlanetLocalFrame;
  return schema::record("PlanetLocalFrame", QM_FIELD(origin), QM_FIELD(east), QM_FIELD(up), QM_FIELD(north));
}

}  // namespace engine::planet
