/*
 * Routes water over the finished terrain. A flood from the coasts gives each land cell an outlet
 * and a spill level; deep enough hollows in suitable places become lakes, and other hollows are
 * filled. Walking the flood's order backwards then adds up area and runoff towards the sea. Sea
 * means an elevation of at most 0 throughout.
 */
#include "waters.hpp"

#include <algorithm>
#include <queue>
#include <ranges>

namespace make_planet {
namespace {

// 365.25 days of 86,400 seconds.
constexpr double year_s = 31'557'600.0;
constexpr double min_lake_depth_m = 20.0;

constexpr Noise lake_country{seed_for("lakes"), 14.0, 3};

/// Where the water of each land cell goes.
struct Drainage {
  std::vector<Cell> from_the_sea;  ///< every land cell, after the one that it drains into
  // The neighbour that a land cell drains into, which is a sea cell at the coast. Sea cells keep
  // cell_count, which is no valid index.
  std::vector<Cell> outlet;
  Field spill_level_m;  ///< how high water must stand here to reach the sea
};

/// Floods the land from its coasts, always over the lowest ground not yet reached.
Drainage trace_drainage(const Field& elevation_m) {
  constexpr Cell unreached = cell_count;
  Drainage drainage{.outlet = std::vector(cell_count, unreached),
                    .spill_level_m = map_cells([&](Cell cell) { return std::max(elevation_m[cell], 0.0); })};
  using Shore = std::pair<double, Cell>;
  // std::greater puts the lowest ground on top, and equal heights go by cell number, which keeps
  // the order fixed. The key is the ground and not the spill level, so that within a hollow the
  // flood follows its lowest ground.
  std::priority_queue<Shore, std::vector<Shore>, std::greater<>> shore;
  const auto spread_from = [&](Cell cell) {
    for (const Cell next : neighbors_of(cell)) {
      if (elevation_m[next] <= 0.0 || drainage.outlet[next] != unreached) continue;
      drainage.outlet[next] = cell;
      // Behind a rim of 120 m, ground at 80 m gets a spill level of 120 m, and a hill of 150 m
      // beyond it gets 150 m.
      drainage.spill_level_m[next] = std::max(elevation_m[next], drainage.spill_level_m[cell]);
      drainage.from_the_sea.push_back(next);
      shore.emplace(elevation_m[next], next);
    }
  };

  // All coasts go in before the first cell is taken out, or the flood would climb inland from one
  // shore while lower ground elsewhere waited.
  for (Cell cell = 0; cell < cell_count; ++cell) {
    if (elevation_m[cell] <= 0.0) spread_from(cell);
  }
  while (!shore.empty()) {
    const Cell lowest = shore.top().second;
    shore.pop();
    spread_from(lowest);
  }
  return drainage;
}

/// Each land cell's own amount with that of all cells upstream.
Field gathered_downstream(Field amounts, const Drainage& drainage, const Field& elevation_m) {
  // Backwards, a cell has received everything from upstream before it passes its total on: three
  // cells in a row with 1 each end up with 1, 2 and 3. Sea cells receive nothing.
  for (const Cell cell : drainage.from_the_sea | std::views::reverse) {
    if (elevation_m[drainage.outlet[cell]] > 0.0) amounts[drainage.outlet[cell]] += amounts[cell];
  }
  return amounts;
}

double runoff_m3_s(Cell cell, const Climate& climate) {
  const double evaporation_m = 0.12 + 0.6 * ramp(-5.0, 28.0, climate.temperature_c[cell]);
  const double thaw = ramp(-14.0, -4.0, climate.temperature_c[cell]);
  // Half of the surplus runs off. At 11.5 °C evaporation is 0.42 m, so 1.02 m of rain leaves 0.3 m
  // a year. The floor of 0.02 m gives dry land a trickle, while land at -14 °C or colder gives
  // none.
  return 0.5 * thaw * std::max(climate.precipitation_m[cell] - evaporation_m, 0.02) * area_m2(cell) / year_s;
}

/// Gives each patch of connected lake cells a number from 1.
std::vector<std::uint32_t> number_lakes(const std::vector<std::uint8_t>& is_lake) {
  std::vector<std::uint32_t> ids(cell_count);
  std::uint32_t lake_count = 0;
  for (Cell first = 0; first < cell_count; ++first) {
    if (!is_lake[first] || ids[first] != 0) continue;
    ids[first] = ++lake_count;
    for (std::vector<Cell> open{first}; !open.empty();) {
      const Cell cell = open.back();
      open.pop_back();
      for (const Cell next : neighbors_of(cell)) {
        // The exchange marks a cell as it is found, so it is queued only once. Cells already
        // marked belong to the same patch, so writing the number again changes nothing.
        if (is_lake[next] && std::exchange(ids[next], lake_count) == 0) open.push_back(next);
      }
    }
  }
  return ids;
}

}  // namespace

Waters make_waters(const Terrain& terrain, const Climate& climate) {
  const Field& elevation_m = terrain.elevation_m;
  const Drainage drainage = trace_drainage(elevation_m);
  // Bytes rather than bool, because std::vector<bool> packs bits and parallel writes to
  // neighbouring cells could then touch the same byte.
  const auto is_lake = map_cells<std::uint8_t>([&](Cell cell) {
    return elevation_m[cell] > 0.0 && drainage.spill_level_m[cell] - elevation_m[cell] > min_lake_depth_m &&
           climate.temperature_c[cell] > -8.0 && lake_country(direction_of(cell)) > 0.2;
  });
  const auto is_water = [&](Cell cell) { return is_lake[cell] || elevation_m[cell] <= 0.0; };
  // The share of water in the block of nine cells: two water cells give 2/9.
  const Field water_around = blurred(map_cells(is_water), 1);
  const Field runoff = map_cells([&](Cell cell) { return elevation_m[cell] > 0.0 ? runoff_m3_s(cell, climate) : 0.0; });

  // Lakes and sea keep their bed as ground, while dry hollows are raised to the spill level, so
  // water level and ground agree there. With a bed at 80 m and a rim at 120 m, a lake has ground
  // 80 and water 120; a dry hollow has 120 for both.
  return {
      .ground_m = map_cells([&](Cell cell) { return (is_water(cell) ? elevation_m : drainage.spill_level_m)[cell]; }),
      .water_level_m = drainage.spill_level_m,
      .lake_id = number_lakes(is_lake),
      .drainage_area_m2 = gathered_downstream(map_cells(area_m2), drainage, elevation_m),
      .river_flow_m3_s = gathered_downstream(runoff, drainage, elevation_m),
      .proximity = map_cells([&](Cell cell) { return is_water(cell) ? 1.0 : water_around[cell]; }),
  };
}

}  // namespace make_planet
