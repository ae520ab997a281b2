/*
 * Runs the weather in patches on a coarser tile grid than the regions, and answers samples by
 * blending the patches that overlap a point. `provide_around` must come before `advance_around`
 * for the same regions, because advancing looks its patches up without making them. Sampling makes
 * none either: it uses whatever is cached and falls back to the nearest patch when none covers the
 * point. Checkpoints carry the patches through a save and back.
 */
#include "server/world/weather.hpp"

#include <array>

#include "server/world/blend.hpp"
#include "server/world/region.hpp"
#include "support/log.hpp"

namespace game::server {
namespace {

using atmosphere::CoupledAtmosphere;
using atmosphere::CoupledAtmosphereCheckpoint;
using atmosphere::CoupledAtmosphereSample;
using planet::PlanetTileId;

constexpr Logger logger("game::server::region_cache");

/// Weather runs 144 times as fast as the game's clock.
constexpr std::uint64_t weather_ns_per_tick = 2'880'000'000;

// Three columns of three tiles. It sizes the fixed array used in sampling, so a wider halo needs a
// larger value.
constexpr std::size_t max_halo_size = 9;

PlanetTileId patch_tile_over(const PlanetTileId& region) {
  // Each level up halves the tile coordinates, which is a right shift by one. Across three levels,
  // x = 21 would become 21 >> 3 = 2.
  constexpr int levels_up = region_tile_level - patch_tile_level;
  return {region.face, patch_tile_level, region.x >> levels_up, region.y >> levels_up};
}

std::optional<CoupledAtmosphereSample> sample_patch(const CoupledAtmosphere& patch, const glm::dvec2& local_xz_m,
                                                    const planet::GeodeticCoord& point, SampleHeight height) {
  return height == SampleHeight::AtAltitude ? patch.sample_local_at_altitude(local_xz_m, point.altitude_m)
                                            : patch.sample_local(local_xz_m);
}

/// 1 at a patch's centre, and next to nothing at its edge.
double weight_in_patch(const CoupledAtmosphere& patch, const glm::dvec2& local_xz_m) {
  // The larger of the two offsets counts, because a patch is square. In a patch 1000 m wide, a
  // point at (250, 100) is 0.5 of the way to the edge and weighs 0.25.
  const double toward_edge =
      std::max(std::abs(local_xz_m.x), std::abs(local_xz_m.y)) / (patch.topology.patch_size_m / 2.0);
  // The lower limit keeps the weight above zero, so that a point right on the edge of its only
  // patch can still be divided by the total.
  return squared(max_number(1.0 - toward_edge, 1e-6));
}

}  // namespace

std::vector<PlanetTileId> atmosphere_halo(const PlanetTileId& tile) {
  const auto step = [](const PlanetTileId& from, int dx, int dy) {
    return must(from.neighbor(dx, dy), "cardinal atmosphere neighbor must exist");
  };
  TileSet halo;
  // Steps sideways first, then up and down from each column. At a corner of the cube two of these
  // paths can reach the same tile, and the set keeps it once.
  for (const PlanetTileId& column : {step(tile, -1, 0), tile, step(tile, 1, 0)}) {
    halo.insert({step(column, 0, -1), column, step(column, 0, 1)});
  }
  return {halo.begin(), halo.end()};
}

Result<> Weather::restore(std::vector<CoupledAtmosphereCheckpoint> checkpoints) {
  for (CoupledAtmosphereCheckpoint& checkpoint : checkpoints) {
    // The tile must be worked out first, since the checkpoint is moved from on the next line.
    const PlanetTileId tile = QM_TRY(PlanetTileId::from_geodetic(checkpoint.center, patch_tile_level));
    CoupledAtmosphere restored = QM_TRY(CoupledAtmosphere::from_checkpoint(std::move(checkpoint)));
    // Restored patches have a last use of 0, so they are the first to be evicted until a tick
    // needs them. If a later checkpoint fails, those already inserted stay.
    patches_.insert(tile, {std::move(restored), atmosphere_halo(tile)});
  }
  return {};
}

std::vector<CoupledAtmosphereCheckpoint> Weather::checkpoints(std::size_t limit) const {
  using Entry = TileCache<Patch>::Entry;
  std::vector<const Entry*> chosen;
  for (const auto& [tile, entry] : patches_.entries()) chosen.push_back(&entry);
  if (chosen.size() > limit) {
    logger.warn("a save holds only {} of the {} weather patches; the rest will start afresh", limit, chosen.size());
    // Sorted by last use, newest first, before the cut: with a limit of 2, last uses of 5, 9 and 7
    // keep 9 and 7. Equal ones stay in tile order.
    std::ranges::stable_sort(chosen, std::greater(), &Entry::last_used);
    chosen.resize(limit);
  }
  // Sorting by centre makes the order of the save independent of when each patch was last used.
  std::ranges::stable_sort(chosen, {}, [](const Entry* entry) {
    const planet::GeodeticCoord& center = entry->value.atmosphere.topology.center;
    return std::pair(total_order_key(center.latitude_rad), total_order_key(center.longitude_rad));
  });
  return pool::map(chosen.size(), [&](std::size_t index) { return chosen[index]->value.atmosphere.checkpoint(); });
}

Weather::Patch Weather::new_patch(const PlanetTileId& tile) const {
  return {CoupledAtmosphere::initialize(seed_, tile.center_geodetic()), atmosphere_halo(tile)};
}

std::vector<PlanetTileId> Weather::halo_of(const PlanetTileId& tile) const {
  // The halo is stored with the patch to save working it out on every sample; it is computed only
  // for a tile that has no patch.
  const Patch* patch = patches_.find(tile);
  return patch ? patch->halo : atmosphere_halo(tile);
}

TileSet Weather::patch_tiles_around(const TileSet& regions) const {
  TileSet tiles;
  for (const PlanetTileId& region : regions) {
    // Many regions lie under one patch and halos overlap, so the set also removes the repeats.
    for (const PlanetTileId& tile : halo_of(patch_tile_over(region))) tiles.insert(tile);
  }
  return tiles;
}

void Weather::provide_around(const TileSet& regions, std::uint64_t tick) {
  const std::size_t made =
      patches_.provide(patch_tiles_around(regions), tick, [this](const PlanetTileId& tile) { return new_patch(tile); });
  if (made > 0) logger.info("authoritative geography: initialized {} missing atmosphere patches", made);
}

void Weather::advance_around(const TileSet& regions, float environment_time_s) {
  const TileSet tiles = patch_tiles_around(regions);
  std::vector<CoupledAtmosphere*> active;
  // These pointers stay good because the map does not move its entries and nothing is inserted or
  // erased before they are used.
  for (const PlanetTileId& tile : tiles) active.push_back(&patches_.at(tile).atmosphere);

  // Outcomes come in the order of `active`, which was filled from `tiles`, so this iterator has to
  // advance on success as well as on failure.
  auto tile = tiles.begin();
  for (const Result<>& outcome : advance_patches(active, weather_ns_per_tick, environment_time_s)) {
    if (!outcome) {
      logger.error("authoritative atmosphere step failed: {}", outcome.error());
      // Replaces only the patch: its last use stays, and the other patches are not touched.
      patches_.at(*tile) = new_patch(*tile);
    }
    ++tile;
  }
}

std::optional<CoupledAtmosphereSample> Weather::sample_atmosphere_blended(const planet::GeodeticCoord& point,
                                                                          SampleHeight height) const {
  const auto tile = PlanetTileId::from_geodetic(point, patch_tile_level);
  if (!tile) return std::nullopt;

  // Dereferenced without a check, on the strength of the tile lookup above having accepted the
  // point.
  const glm::dvec3 direction = point.validate()->direction();
  std::array<WeightedSample, max_halo_size> samples;
  std::size_t count = 0;
  for (const PlanetTileId& neighbour : halo_of(*tile)) {
    const Patch* patch = patches_.find(neighbour);
    // A neighbour that is not cached, or whose square does not reach the point, is left out, and
    // the blend divides by the weight of the rest.
    const auto local_xz_m = patch ? patch->atmosphere.topology.project(direction) : std::nullopt;
    const auto sample = local_xz_m ? sample_patch(patch->atmosphere, *local_xz_m, point, height) : std::nullopt;
    if (sample) samples[count++] = {weight_in_patch(patch->atmosphere, *local_xz_m), *sample};
  }
  // `blend` needs at least one sample, so the empty case has to go elsewhere.
  return count > 0 ? blend(std::span(samples).first(count)) : sample_nearest_edge(point, height);
}

std::optional<CoupledAtmosphereSample> Weather::sample_nearest_edge(const planet::GeodeticCoord& point,
                                                                    SampleHeight height) const {
  const glm::dvec3 direction = point.direction();
  // The dot product of two directions grows as the angle between them shrinks, so the greatest one
  // marks the nearest centre. This searches every cached patch, not just a halo, and finds none
  // only if the cache is empty.
  const auto nearest = std::ranges::max_element(patches_.entries(), {}, [&](const auto& cached) {
    return glm::dot(cached.second.value.atmosphere.topology.frame.up, direction);
  });
  if (nearest == patches_.entries().end()) return std::nullopt;
  const CoupledAtmosphere& patch = nearest->second.value.atmosphere;
  // If the direction cannot be projected onto the patch, its centre is used; otherwise the point
  // is pulled back to lie within the patch.
  const glm::dvec2 beyond_m = patch.topology.project(direction).value_or(glm::dvec2());
  return sample_patch(patch, patch.topology.clamp_to_patch(beyond_m), point, height);
}

std::optional<CoupledAtmosphereSample> Weather::air_at(const planet::PlanetLocalFrame& frame,
                                                       const glm::vec3& local_m) const {
  const auto point = frame.local_f32_to_fixed(local_m).to_geodetic();
  return point ? sample_atmosphere_blended(*point, SampleHeight::AtAltitude) : std::nullopt;
}

std::optional<vehicle::WaveSample> Weather::wave_sample_at_world(const planet::PlanetLocalFrame& frame,
                                                                 const glm::vec3& local_m,
                                                                 double environment_time_s) const {
  // Sets up the fluids for a single point; for many points in one frame, call `fluids_in` once and
  // reuse it.
  return fluids_in(frame, environment_time_s).wave_at(local_m);
}

}  // namespace game::server
