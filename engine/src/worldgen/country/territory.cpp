/*
 * Divides the planet's tiles among countries by letting each spread from its capital at the least
 * cost. The tiles are surveyed once for land and cost of entry, and then the countries compete
 * through one shared queue. Water can be crossed during growth but is handed back afterwards,
 * which is how a country may hold land overseas. Area and centre are measured from the resulting
 * field, which callers may have altered in between.
 */
#include "worldgen/country/territory.hpp"

#include <algorithm>
#include <queue>

#include "planet/sampling.hpp"
#include "support/pool.hpp"
#include "worldgen/hashing.hpp"
#include "worldgen/sphere.hpp"

namespace engine::worldgen {
namespace {

constexpr std::size_t tile_count = PlanetCountryField::tile_count;
constexpr double mean_tile_area_m2 = 20'754'576'493.72511;

struct Tile {
  bool is_land;
  float entry_cost;
  std::array<std::size_t, 4> neighbors;
};

Tile survey(std::size_t index) {
  const auto ground = planet::planet_sample_direction(PlanetCountryField::tile_at(index).center_geodetic().direction());
  const bool is_land = ground.surface_elevation_m > 0.0f;
  // Flat, fully suitable land costs 1. Unsuitable land with a slope of 0.1 costs 1.8 + 2.2 + 1 =
  // 5, and water adds 18 to that, so a sea is crossed only where land routes are dearer or absent.
  const float going = (1.0f - unit_clamp(ground.land_suitability)) * 1.8f + (ground.slope * 22.0f + 1.0f);
  const auto toward = [&](int dx, int dy) { return PlanetCountryField::neighbor_of(index, dx, dy); };
  return {is_land, is_land ? going : going + 18.0f, {toward(1, 0), toward(-1, 0), toward(0, 1), toward(0, -1)}};
}

/// A country's claim to a tile. The cheapest is heard first.
struct QueueEntry {
  float cost;
  CountryId country;
  std::size_t tile;

  // Compares members in the order they are declared, so cost must stay first. Country and tile
  // settle ties.
  auto operator<=>(const QueueEntry&) const = default;
};

PlanetCountryField contest(std::uint64_t seed, std::span<const Capital> capitals, const std::vector<Tile>& tiles) {
  PlanetCountryField field;
  std::vector<float> best_cost(tile_count, infinity<float>);
  std::priority_queue<QueueEntry, std::vector<QueueEntry>, std::greater<>> claims;
  const auto grant = [&](const QueueEntry& claim) {
    best_cost[claim.tile] = claim.cost;
    field.owners[claim.tile] = claim.country;
    claims.push(claim);
  };

  for (const auto& [settlement, country] : capitals) {
    // If two capitals share a tile the later one takes it, and the earlier country's claim is then
    // dropped as outdated, so it doesn't spread.
    grant({0.0f, country, must(PlanetCountryField::index_under(settlement->position), "capital coordinate is valid")});
  }
  while (!claims.empty()) {
    const auto [cost, country, tile] = claims.top();
    claims.pop();
    // A tile can be granted again while an older claim to it still waits in the queue. Such a
    // claim is skipped here rather than searched for and removed.
    if (cost > best_cost[tile] || field.owners[tile] != country) continue;
    for (const std::size_t next : tiles[tile].neighbors) {
      // Varies the cost by up to 6 percent either way for a hash between 0 and 1, which roughens
      // the borders. It depends on the country and the tile entered, not on the tile it is entered
      // from.
      const float jitter = hash_unit(mix64(country.value ^ seed ^ next)) * 0.12f + 0.94f;
      const float next_cost = jitter * tiles[next].entry_cost + cost;
      // At equal cost the lower country id wins, so the result doesn't depend on who came first.
      if (next_cost < best_cost[next] || (next_cost == best_cost[next] && country < field.owners[next])) {
        grant({next_cost, country, next});
      }
    }
  }
  return field;
}

}  // namespace

Territory grow_territory(std::uint64_t seed, std::span<const Capital> capitals) {
  const std::vector<Tile> tiles = pool::map(tile_count, survey);
  Territory territory{.field = contest(seed, capitals, tiles)};
  for (std::size_t index = 0; index < tile_count; ++index) {
    territory.is_land.push_back(tiles[index].is_land);
    // This has to wait until growth is over, or no claim would have carried across water.
    if (!tiles[index].is_land) territory.field.owners[index].reset();
  }
  return territory;
}

double land_area_m2(const Territory& territory, CountryId country) {
  int land_tiles = 0;
  for (std::size_t index = 0; index < tile_count; ++index) {
    // Water tiles that a settlement has annexed since then have an owner but add no area.
    land_tiles += territory.field.owners[index] == country && territory.is_land[index];
  }
  return land_tiles * mean_tile_area_m2;
}

std::optional<planet::GeodeticCoord> center_of(const PlanetCountryField& field, CountryId country) {
  std::vector<glm::dvec3> directions;
  glm::dvec3 sum;
  for (std::size_t index = 0; index < tile_count; ++index) {
    if (field.owners[index] != country) continue;
    sum += directions.emplace_back(PlanetCountryField::tile_at(index).center_direction());
  }
  if (length_squared(sum) <= epsilon<double>) return std::nullopt;

  const glm::dvec3 mean = glm::normalize(sum);
  const auto off_mean_rad = [&](const glm::dvec3& direction) { return angle_between_rad(mean, direction); };
  // The mean of a crescent or a group of islands can fall outside the country, so the centre is
  // its own tile nearest to that mean.
  return geodetic_of(std::ranges::min(directions, {}, off_mean_rad));
}

}  // namespace engine::worldgen
