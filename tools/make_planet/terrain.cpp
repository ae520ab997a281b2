/*
 * Turns crust into heights. Buoyancy is computed for all cells first, because the waterline is
 * found from the whole field; subtracting it gives the freeboard, positive on land. Mountains
 * follow from freeboard and crust, and elevation from all of these. Later stages tell land from
 * sea by the sign of the elevation alone, so both height formulas must keep to their side of zero.
 */
#include "terrain.hpp"

#include <algorithm>

namespace make_planet {
namespace {

constexpr double land_share = 0.30;
constexpr double highest_range_m = 5'600.0;

constexpr Noise continents{seed_for("continents"), 2.3, 8, 0.57};
constexpr Noise archipelagos{seed_for("archipelagos"), 17.0, 4, 0.55};
constexpr Noise old_ranges{seed_for("old ranges"), 5.0, 4};
constexpr Noise massifs{seed_for("massifs"), 9.0, 2};
constexpr Noise crests{seed_for("crests"), 26.0, 4, 0.55};
constexpr Noise uplands{seed_for("uplands"), 11.0, 5, 0.55};

/// How high the crust floats. Collisions lift island arcs out of the ocean, and rifts open straits.
double buoyancy(const glm::dvec3& direction, const Crust& crust) {
  // The archipelago noise breaks arcs into islands: at -0.5 a full collision lifts by 0.01, at 0.5
  // by 0.31. Rifts lower the crust only as far as it is continental.
  return 0.46 * crust.continental + continents(direction) + crust.collision * (0.16 + 0.3 * archipelagos(direction)) -
         0.2 * crust.rifting * crust.continental;
}

double mountains_at(const glm::dvec3& direction, const Crust& crust, double freeboard) {
  const double young = crust.collision * (0.95 + 0.4 * massifs(direction));
  const double worn = 0.55 * smooth_ramp(0.15, 0.55, old_ranges(direction));
  // Taking the larger keeps young and worn ranges from piling up. The last factor fades ranges out
  // across the shore, and about 0.14 is left at freeboard 0, so shallow sea cells can have
  // mountains too.
  return std::min(std::max(young, worn), 1.0) * smooth_ramp(-0.03, 0.1, freeboard);
}

double land_elevation_m(const glm::dvec3& direction, double freeboard, double mountains) {
  // The 2 m keep even the lowest shore above zero, and thus land.
  const double coast_m = 2.0 + 110.0 * ramp(0.0, 0.05, freeboard);
  const double interior_m = ramp(0.0, 0.5, freeboard) * std::max(620.0 + 700.0 * uplands(direction), 0.0);
  // Ridges run where the noise crosses zero: a noise of 0 gives 1, and 0.25 gives 0.6² = 0.36.
  const double crest = squared(1.0 - std::min(1.6 * std::abs(crests(direction)), 1.0));
  // Squaring keeps foothills low: a mountain value of 0.5 gets a quarter of the height.
  return coast_m + interior_m + highest_range_m * squared(mountains) * (0.45 + 0.55 * crest);
}

double sea_floor_m(const glm::dvec3& direction, double freeboard, const Crust& crust) {
  const double shelf_m = 2.0 + 140.0 * ramp(0.0, -0.04, freeboard);
  // Rifting makes the deep sea shallower, like a ridge, and collision makes it deeper, like a
  // trench.
  const double abyss_m = 4'300.0 + 1'200.0 * uplands(direction) - 1'900.0 * crust.rifting + 2'400.0 * crust.collision;
  return -shelf_m - abyss_m * smooth_ramp(-0.03, -0.26, freeboard);
}

}  // namespace

Terrain make_terrain(const Tectonics& tectonics) {
  const std::vector<Crust>& crust = tectonics.crust;
  Field freeboard = map_cells([&](Cell cell) { return buoyancy(direction_of(cell), crust[cell]); });
  const double waterline = value_exceeded_by(freeboard, land_share);
  // Must come before the maps below, which take 0 as the shoreline. A cell exactly at 0 counts as
  // sea.
  for (double& value : freeboard) value -= waterline;

  Terrain terrain;
  terrain.mountains =
      map_cells([&](Cell cell) { return mountains_at(direction_of(cell), crust[cell], freeboard[cell]); });
  terrain.elevation_m = map_cells([&](Cell cell) {
    return freeboard[cell] > 0.0 ? land_elevation_m(direction_of(cell), freeboard[cell], terrain.mountains[cell])
                                 : sea_floor_m(direction_of(cell), freeboard[cell], crust[cell]);
  });
  return terrain;
}

}  // namespace make_planet
