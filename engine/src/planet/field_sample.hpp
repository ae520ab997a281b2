#pragma once

#include <cstdint>
#include <optional>

#include "support/numbers.hpp"

namespace engine::planet {

enum class SurfaceKind : std::uint32_t { Land, Ocean, FreshLake, SaltLake };

/// What the planet says about the ground in one direction.
struct PlanetFieldSample {
  SurfaceKind surface_kind = SurfaceKind::Land;
  std::uint32_t waterbody_id = 0;  ///< 0 on land and in the ocean
  double drainage_area_m2 = 0.0;
  float macro_elevation_m = 0.0f;
  float surface_elevation_m = 0.0f;  ///< with the fine relief
  float water_surface_elevation_m = 0.0f;
  float river_flow = 0.0f;
  float temperature_c = 0.0f;
  float precipitation_m = 0.0f;
  float slope = 0.0f;  ///< rise over run
  float land_quality = 0.0f;
  float water_proximity = 0.0f;
  float land_suitability = 0.0f;  ///< 0 to 1 on land, 0 elsewhere
  std::uint8_t biome_code = 0;    ///< a `planetgen::Biome`

  /// The height of the still water; none on land.
  std::optional<float> water_level_m() const {
    if (surface_kind == SurfaceKind::Land) return std::nullopt;
    return surface_kind == SurfaceKind::Ocean ? 0.0f : max_number(water_surface_elevation_m, macro_elevation_m);
  }

  bool operator==(const PlanetFieldSample&) const = default;
};

}  // namespace engine::planet
