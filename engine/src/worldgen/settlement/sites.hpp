#pragma once

#include <cstdint>
#include <vector>

#include "planet/field_sample.hpp"
#include "worldgen/society.hpp"

namespace engine::worldgen {

/// A place where a settlement might stand.
struct SiteCandidate {
  planet::PlanetFieldSample sample;
  planet::GeodeticCoord position;
  SocietyCell cell;
  double score = 0.0;
  std::uint64_t hash = 0;
};

/// Dry land scores above 0 and everything else far below.
double site_score(const planet::PlanetFieldSample& sample, const SocietyCell& cell);

/// The best `count` sites, from south to north. No two share a cell of a coarse grid while there are cells to spare.
std::vector<SiteCandidate> choose_sites(std::uint64_t seed, std::size_t count, const PlanetSocietyRegistry& society);

/// Ground no higher than this is too wet to build on.
inline constexpr float min_building_elevation_m = 0.5f;

inline bool is_dry_land(const planet::PlanetFieldSample& sample) {
  return sample.surface_kind == planet::SurfaceKind::Land && sample.surface_elevation_m > min_building_elevation_m;
}

/// How much of a river there is, from 0 to 1.
inline float river_share(const planet::PlanetFieldSample& sample) { return unit_clamp(sample.river_flow / 250.0f); }

}  // namespace engine::worldgen
