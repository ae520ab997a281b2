/*
 * Picks where settlements go by scattering many more candidates over the planet than are wanted
 * and keeping the best. Each candidate is scored from its ground and its society cell. The best of
 * each grid bucket come first, which spreads the settlements out, and the rest only fill what is
 * left. The rankings hold pointers into the list of candidates, so that list must stay in place
 * until the chosen ones are copied out.
 */
#include "worldgen/settlement/sites.hpp"

#include <algorithm>

#include "planet/sampling.hpp"
#include "support/pool.hpp"
#include "worldgen/hashing.hpp"
#include "worldgen/sphere.hpp"

namespace engine::worldgen {
namespace {

constexpr std::uint64_t spiral_salt = 0x1C69B3F74AC4AE35;
constexpr std::size_t candidates_per_site = 16;

using Ranking = std::vector<const SiteCandidate*>;

/// Evenly over the sphere, on a Fibonacci spiral from the north pole.
std::vector<SiteCandidate> scatter_candidates(std::uint64_t seed, std::size_t count,
                                              const PlanetSocietyRegistry& society) {
  const double start_rad = unit64(mix64(seed ^ spiral_salt)) * tau<double>;
  // Sized in advance, so that each worker writes only its own element.
  std::vector<SiteCandidate> candidates(count);
  pool::for_each_index(count, [&](std::size_t index) {
    const auto step = static_cast<double>(index);
    const auto steps = static_cast<double>(count);
    SiteCandidate& site = candidates[index];
    site.hash = mix64(index * golden_gamma ^ seed);
    const double jitter_rad = (unit64(mix64(site.hash)) - 0.5) / steps;
    // Equal steps in the sine of the latitude cover equal areas, and the half step keeps
    // candidates off the poles. Of 1,600 candidates, the first has a sine of 0.999375, about 88
    // degrees north.
    site.position = {std::asin(1.0 - (step + 0.5) / steps * 2.0),
                     planet::wrap_longitude(jitter_rad + (start_rad + step * golden_angle_rad))};
    site.sample = planet::planet_sample_direction(site.position.direction());
    // Over a sea bed below 0, the site is put at height 0.
    site.position.altitude_m = std::max(site.sample.surface_elevation_m, 0.0f);
    site.cell = society.sample(site.position);
    site.score = site_score(site.sample, site.cell);
  });
  return candidates;
}

// Higher scores come first, and on a tie the lower hash, so the ranking does not hinge on the
// order of the candidates.
bool compare_site_candidates(const SiteCandidate* a, const SiteCandidate* b) {
  return std::pair(total_order_key(b->score), a->hash) < std::pair(total_order_key(a->score), b->hash);
}

Ranking best_of_each_bucket(const std::vector<SiteCandidate>& candidates) {
  Ranking best(PlanetSocietyRegistry::rows * PlanetSocietyRegistry::columns);
  for (const SiteCandidate& site : candidates) {
    // The buckets ignore the seed's turn of the society grid, so they need not line up with the
    // cells that the candidates were scored from.
    const SiteCandidate*& holder =
        best[PlanetSocietyRegistry::unturned_index(site.position.latitude_rad, site.position.longitude_rad)];
    if (!holder || site.score > holder->score) holder = &site;
  }
  std::erase(best, nullptr);
  std::ranges::stable_sort(best, compare_site_candidates);
  return best;
}

void append_runners_up(Ranking& chosen, const std::vector<SiteCandidate>& candidates) {
  std::vector<bool> is_chosen(candidates.size());
  // The subtraction yields an index only because each pointer points into `candidates`.
  for (const SiteCandidate* site : chosen) is_chosen[site - candidates.data()] = true;

  const std::ptrdiff_t winner_count = std::ssize(chosen);
  for (std::size_t index = 0; index < candidates.size(); ++index) {
    if (!is_chosen[index]) chosen.push_back(&candidates[index]);
  }
  // Only the added part is sorted, so a bucket's winner stays ahead of a runner-up with a better
  // score.
  std::stable_sort(chosen.begin() + winner_count, chosen.end(), compare_site_candidates);
}

}  // namespace

double site_score(const planet::PlanetFieldSample& sample, const SocietyCell& cell) {
  // The cap keeps the bed of a high lake from outscoring the land.
  if (!is_dry_land(sample)) return std::min(sample.surface_elevation_m, min_building_elevation_m) - 100.0;

  const double people_per_km2 = cell.population / (cell.area_m2 / 1e6);
  const double livelihood =
      1.2 * cell.water_supply + (5.0 * cell.development + 1.8 * unit_clamp(people_per_km2 / 120.0));
  return 0.8 * river_share(sample) + (sample.water_proximity + (livelihood + 0.7 * unit_clamp(1.0 - sample.slope)));
}

std::vector<SiteCandidate> choose_sites(std::uint64_t seed, std::size_t count, const PlanetSocietyRegistry& society) {
  const std::vector candidates = scatter_candidates(seed, saturating_mul(count, candidates_per_site), society);
  Ranking chosen = best_of_each_bucket(candidates);
  // Needed only when fewer buckets hold a candidate than there are sites to choose. Without it,
  // the resize below would pad the list with null pointers.
  if (chosen.size() < count) append_runners_up(chosen, candidates);
  chosen.resize(count);
  // The ranking has done its work by now, and the registry wants its settlements from south to
  // north.
  std::ranges::stable_sort(chosen, {}, [](const SiteCandidate* site) {
    return std::pair(total_order_key(site->position.latitude_rad), total_order_key(site->position.longitude_rad));
  });

  std::vector<SiteCandidate> sites;
  for (const SiteCandidate* site : chosen) sites.push_back(*site);
  return sites;
}

}  // namespace engine::worldgen
