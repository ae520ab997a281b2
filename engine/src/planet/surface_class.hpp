#pragma once

#include <cstdint>

#include "planet/field_sample.hpp"
#include "support/vectors.hpp"

namespace engine::planet {

/// Land, the ocean or one particular lake.
struct SurfaceClass {
  SurfaceKind kind = SurfaceKind::Land;
  std::uint32_t waterbody_id = 0;

  bool operator==(const SurfaceClass&) const = default;
};

SurfaceClass planet_surface_class(const glm::dvec3& direction);

/// A distance within which the surface certainly keeps its class. The nearest shore may be much further away.
double planet_surface_clearance_m(const glm::dvec3& direction);

}  // namespace engine::planet
