/*
 * Models how people live across the planet on a grid of cells of equal area. The land of each cell
 * is rated first, then influence spreads between neighbours, and only then do population and
 * development follow, as both depend on the spread influence. Cells that are not land keep their
 * defaults apart from position and area. The grid is turned by an angle drawn from the seed, so
 * lookups must undo the same turn.
 */
#include "worldgen/society.hpp"

#include <algorithm>
#include <array>

#include "planet/sampling.hpp"
#include "planetgen/layers.hpp"
#include "support/pool.hpp"
#include "worldgen/hashing.hpp"

namespace engine::worldgen {
namespace {

using planet::PlanetFieldSample;

constexpr std::size_t rows = PlanetSocietyRegistry::rows;
constexpr std::size_t columns = PlanetSocietyRegistry::columns;
constexpr std::size_t cell_count = rows * columns;
constexpr double cell_area_km2 = 15'565.93237029383;

constexpr std::uint64_t society_salt = 0x534F434945545901;  // "SOCIETY" and 1
// Influence moves one cell per pass, so it reaches at most 32 cells from where it began.
constexpr int influence_passes = 32;

/// What a biome is good for.
struct BiomeYield {
  float crops;
  float herds;
  float timber;
};

// Indexed by biome code, so the rows must keep the order of the codes.
constexpr std::array<BiomeYield, planetgen::biome_count> biome_yields{{
    {},                     // ocean
    {},                     // lake
    {},                     // ice
    {0.03f, 0.16f, 0.02f},  // tundra
    {0.2f, 0.26f, 0.84f},   // taiga
    {0.95f, 0.58f, 0.92f},  // temperate forest
    {0.92f, 0.95f, 0.16f},  // grassland
    {0.06f, 0.28f, 0.02f},  // desert
    {0.82f, 0.72f, 0.55f},  // seasonal forest
    {0.48f, 0.18f, 1.0f},   // rainforest
    {0.02f, 0.13f, 0.02f},  // alpine
}};

double turn_rad(std::uint64_t seed) { return unit64(mix64(seed ^ society_salt)) * tau<double>; }

planet::GeodeticCoord center_of(std::size_t index, double turned_rad) {
  // Rows are equal steps in the sine of the latitude, which gives all cells the same area. Row 0
  // is the southernmost.
  const double northward = (static_cast<double>(index / columns) + 0.5) / rows;
  const double eastward = (static_cast<double>(index % columns) + 0.5) / columns;
  return {std::asin(northward * 2.0 - 1.0), planet::wrap_longitude(eastward * tau<double> + turned_rad - pi<double>)};
}

/// Beyond the first and the last row, a cell is its own neighbour.
std::array<std::size_t, 4> neighbors_of(std::size_t index) {
  const std::size_t row_start = index - index % columns;
  // In the order west, east, south, north. Columns wrap around the globe, and adding `columns`
  // before taking 1 away keeps the unsigned value from wrapping in column 0.
  return {row_start + (index + columns - 1) % columns, row_start + (index + 1) % columns,
          index >= columns ? index - columns : index, index + columns < cell_count ? index + columns : index};
}

bool is_land(const PlanetFieldSample& ground) { return ground.surface_kind == planet::SurfaceKind::Land; }

float river_water(const PlanetFieldSample& ground) { return unit_clamp(ground.river_flow / 180.0f); }

// Rises to 1 at 1.1 m of rain and falls more slowly beyond it: 2.9 m gives 0.5, and from 3.44 m on
// it stays at 0.35.
float moisture(float precipitation_m) {
  constexpr float ideal_m = 1.1f;
  if (precipitation_m < ideal_m) return unit_clamp(precipitation_m / ideal_m);
  return std::clamp((precipitation_m - ideal_m) / -3.6f + 1.0f, 0.35f, 1.0f);
}

void rate_land(SocietyCell& cell, const PlanetFieldSample& ground) {
  // Best at 18 degrees, and 0 at -9 and at 45.
  const auto warmth = [](float temperature_c) { return unit_clamp(1.0f - std::abs(temperature_c - 18.0f) / 27.0f); };
  // Reaches 0 at the slope given, so below crops give out at 0.22, herds at 0.38 and timber at
  // 0.65.
  const auto flatness = [&](float steepest) { return unit_clamp(1.0f - ground.slope / steepest); };
  const BiomeYield yield = biome_yields[ground.biome_code];
  const float wetness = moisture(ground.precipitation_m);
  // Rain can stand in for a river, but only up to 0.55.
  const float water = std::max(river_water(ground), 0.55f * unit_clamp(ground.precipitation_m));

  cell.water_supply = water;
  cell.primary_habitability =
      (0.45f * water + 0.55f) * (wetness * yield.crops * warmth(ground.temperature_c) * flatness(0.22f));
  // The added 2 degrees move the best temperature for herds down to 16.
  cell.secondary_habitability =
      (0.4f * water + 0.6f) * (yield.herds * warmth(ground.temperature_c + 2.0f) * flatness(0.38f));
  // The root makes timber less sensitive to drought than crops: a wetness of 0.25 still counts as
  // 0.5.
  cell.tertiary_habitability = flatness(0.65f) * (std::sqrt(wetness) * yield.timber);
  cell.ruggedness =
      unit_clamp(0.35f * unit_clamp(1.0f - ground.land_quality) + 0.65f * unit_clamp(ground.slope / 0.32f));
  cell.land_quality = unit_clamp(ground.land_quality);
}

float coastal_access(std::size_t index, const std::vector<PlanetFieldSample>& grounds) {
  const auto is_water = [&](std::size_t neighbor) { return !is_land(grounds[neighbor]); };
  const auto wet_sides = static_cast<float>(std::ranges::count_if(neighbors_of(index), is_water));
  // Each side that is not land adds 0.25. With one such side and a water proximity of 0.8, the
  // proximity wins with 0.52. In the outermost rows a land cell is its own neighbour, and that
  // side counts as dry.
  return std::max(0.25f * wet_sides, 0.65f * unit_clamp(grounds[index].water_proximity));
}

float own_influence(const SocietyCell& cell, std::uint64_t hash) {
  const float best_living =
      std::max({cell.primary_habitability, 0.72f * cell.secondary_habitability, 0.55f * cell.coastal_access});
  // Only a living above 0.34 yields influence, and dividing by 0.66 stretches the rest to the
  // range up to 1. With full water, a best living of 0.8 gives 0.46 / 0.66, about 0.7.
  const float surplus = std::max((0.35f * cell.water_supply + 0.65f) * best_living - 0.34f, 0.0f) / 0.66f;
  // The hash takes away up to 12 percent, so that equal land does not give equal influence.
  return std::min(1.0f, (0.12f * static_cast<float>(unit64(hash)) + 0.88f) * surplus);
}

/// Influence passes from cell to cell over land, and fades least where the land is good.
void spread_influence(std::vector<SocietyCell>& cells, const std::vector<std::size_t>& land) {
  // Entries of cells that are not land stay 0, which is what stops influence at the water.
  std::vector<float> before(cell_count);
  for (int pass = 0; pass < influence_passes; ++pass) {
    // Each pass reads from this copy. Reading the cells while they change would let influence run
    // several cells in one pass, in the direction of the loop.
    for (const std::size_t index : land) before[index] = cells[index].regional_influence;
    for (const std::size_t index : land) {
      float strongest = 0.0f;
      for (const std::size_t neighbor : neighbors_of(index)) strongest = std::max(strongest, before[neighbor]);
      // The best land passes on 0.86 of the strongest neighbour's influence and the poorest about
      // 0.47. Over four cells of the best land, 0.55 is left.
      const float spread = (0.45f * cells[index].land_quality + 0.55f) * 0.86f * strongest;
      // Taking the larger of the two means that a pass cannot lower a cell's influence.
      cells[index].regional_influence = unit_clamp(std::max(before[index], spread));
    }
  }
}

void populate(SocietyCell& cell) {
  const double capacity_per_m2 = (125'000.0 * cell.secondary_habitability + 1'050'000.0 * cell.primary_habitability) +
                                 32'000.0 * cell.coastal_access;
  cell.carrying_capacity = capacity_per_m2 * cell.area_m2;
  cell.population = cell.carrying_capacity * 0.72 / 4'200'000'000.0;
  // At most 68 percent of the people are urban, which takes full land quality and full influence.
  cell.urban_population = (0.36 * cell.land_quality + 0.64) * (0.68 * cell.regional_influence) * cell.population;
}

void develop(SocietyCell& cell, const PlanetFieldSample& ground) {
  // A resource counts as plentiful from 0.45 on, so four moderate ones give more diversity than a
  // single excellent one.
  const auto plenty = [](float resource) { return unit_clamp(resource / 0.45f); };
  cell.resource_diversity = 0.25f * (plenty(cell.secondary_habitability) + plenty(cell.primary_habitability) +
                                     plenty(cell.tertiary_habitability) + plenty(cell.coastal_access));

  // Crowding reaches its full value at 120 people per square kilometre.
  const auto crowding = static_cast<float>(unit_clamp(cell.population / cell_area_km2 / 120.0));
  // The weights add up to 1. Population, influence and diversity must be set by now.
  cell.development = unit_clamp(0.28f * crowding + 0.18f * cell.water_supply + 0.15f * cell.land_quality +
                                0.12f * unit_clamp(ground.water_proximity) + 0.09f * river_water(ground) +
                                0.1f * cell.regional_influence + 0.08f * cell.resource_diversity);
}

}  // namespace

PlanetSocietyRegistry PlanetSocietyRegistry::generate(std::uint64_t seed) {
  std::vector<SocietyCell> cells = pool::map(cell_count, [&](std::size_t index) {
    return SocietyCell{.position = center_of(index, turn_rad(seed)), .area_m2 = cell_area_m2};
  });
  // All the ground is sampled before any cell is rated, because coastal access looks at the
  // neighbours' ground as well.
  const std::vector<PlanetFieldSample> grounds = pool::map(cell_count, [&](std::size_t index) {
    return planet::planet_sample_direction(cells[index].position.direction());
  });

  std::vector<std::size_t> land;
  for (std::size_t index = 0; index < cell_count; ++index) {
    if (!is_land(grounds[index])) continue;
    land.push_back(index);
    rate_land(cells[index], grounds[index]);
    cells[index].coastal_access = coastal_access(index, grounds);
    // Reads the habitabilities, water supply and coastal access, so it has to come after both
    // steps above.
    cells[index].regional_influence = own_influence(cells[index], mix64(seed ^ index));
  }
  spread_influence(cells, land);
  for (const std::size_t index : land) {
    populate(cells[index]);
    develop(cells[index], grounds[index]);
  }
  return {std::move(cells), seed};
}

// The reverse of `center_of`, without the turn. At the north pole the row comes out as `rows`
// itself, and the limits bring that and the eastern edge back into the last cell.
std::size_t PlanetSocietyRegistry::unturned_index(double latitude_rad, double longitude_rad) {
  const double row = (std::sin(latitude_rad) + 1.0) * 0.5 * rows;
  const double column = (planet::wrap_longitude(longitude_rad) + pi<double>) / tau<double> * columns;
  return std::min(saturating_cast<std::size_t>(row), rows - 1) * columns +
         std::min(saturating_cast<std::size_t>(column), columns - 1);
}

const SocietyCell& PlanetSocietyRegistry::sample(const planet::GeodeticCoord& position) const {
  // Takes away the turn that `center_of` added. That works only while the registry keeps the seed
  // it was generated with.
  return cells[unturned_index(position.latitude_rad, position.longitude_rad - turn_rad(seed))];
}

}  // namespace engine::worldgen
