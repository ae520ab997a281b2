/*
 * Computes the height and slope of the ground by adding five noises to the interpolated elevation
 * of a grid point. The noises are set up once for each surface from the archive's three bands.
 * Each height query evaluates them at a unit direction, weights them by the geology of the located
 * point and fades them out towards sea level. The slope comes from four such height queries around
 * the direction. The surface holds a reference to the archive, which must outlive it.
 */
#include "planetgen/surface.hpp"

#include <algorithm>

namespace planetgen {
namespace {

using enum LayerQuantity;

// The distance from the centre to one probe; the slope is measured across twice this.
constexpr double slope_probe_m = 32.0;
constexpr double underwater_damping = 0.28;

/// The natural logarithm of 10^8: a basin of that many square kilometres carves the deepest valleys.
constexpr double max_log_drainage = 18.420680753952364;

/// Hills and ridges in the coarse band, knolls and valleys in the middle one, bumps in the fine one.
NoiseBundle relief_noises(const PlanetArchive& archive) {
  // The salt gives the two noises of one band different seeds, so their shapes do not coincide. On
  // a unit sphere the frequency is the radius over the wavelength: 6,000,000 m over 3,000 m gives
  // 2,000.
  const auto noise = [&](const FineReliefBand& band, std::uint64_t salt) {
    return NoiseSpec{archive.seed ^ archive.fine_relief.seed ^ salt, archive.radius_m / band.wavelength_m, band.octaves,
                     band.gain};
  };
  const auto& [coarse, middle, fine] = archive.fine_relief.bands;
  // The order must match the names that fine_relief_m unpacks: hills, ridges, knolls, valleys,
  // bumps.
  return NoiseBundle({noise(coarse, 0x140C090C1D0B0D0A), noise(coarse, 0x151D1C1011111914),
                      noise(middle, 0x0E000209011A1A07), noise(middle, 0x10080209171C1F19),
                      noise(fine, 0x011B01101C010A0B)});
}

/// How strongly the geology of a place brings out each band and each landform.
struct ReliefMix {
  double coarse;
  double ridge_share;
  double middle;
  double valley_share;
  double fine;
};

// Scales each layer to a bounded share first, then blends the shares with fixed weights and clamps
// the sums.
ReliefMix relief_mix(const GridPoint& point) {
  const auto layer = [&](LayerQuantity quantity) -> double { return point.interpolated(quantity); };
  const double roughness = layer(Roughness);
  const double folding = layer(Folding);
  const double volcanism = layer(Volcanism);
  const double hardness = layer(RockHardness);
  // Sinking counts as much as rising, and the absolute value makes a lower clamp needless.
  const double uplift = std::min(1.0, std::abs(layer(Uplift)) / 2'500.0);
  const double incision = unit_clamp(layer(Incision) / 900.0);
  // The logarithm lets small basins count too: a layer value of 1e10 becomes 1e4 after the
  // division and gives about 0.5.
  const double drainage = unit_clamp(std::log(1.0 + layer(DrainageArea) / 1e6) / max_log_drainage);
  // The cap leaves at least 35% of the fine relief under the thickest sediment; it is reached at
  // 52.
  const double burial = std::clamp(layer(Sediment) / 80.0, 0.0, 0.65);
  const double bareness = unit_clamp(1.0 - 0.125 * layer(SoilDepth));
  return {
      .coarse = unit_clamp(0.08 * uplift + ((0.3 * roughness + 0.42) + 0.14 * folding) + 0.06 * volcanism),
      .ridge_share = std::clamp((0.18 * uplift + (0.08 + 0.24 * folding)) + 0.12 * volcanism, 0.0, 0.42),
      .middle = unit_clamp(0.1 * drainage + ((0.22 * hardness + (0.3 * roughness + 0.24)) + 0.14 * incision)),
      .valley_share = std::clamp((0.36 * drainage + 0.08) + 0.24 * incision, 0.08, 0.62),
      .fine = unit_clamp((0.1 * bareness + (0.18 * incision + (0.24 * hardness + (0.28 * roughness + 0.2)))) *
                         (1.0 - burial)),
  };
}

/// Summed octaves crowd around zero; this spreads them out again.
double shaped(double noise) { return noise * (1.4 - 0.4 * std::abs(noise)); }

double cubed(double value) { return value * value * value; }

// Checking the length catches zero, infinite and NaN components in one test, before the division.
glm::dvec3 normalized(const glm::dvec3& direction, std::string_view invariant) {
  const double length = glm::length(direction);
  ensure(std::isfinite(length) && length > epsilon<double>, invariant);
  return direction / length;
}

}  // namespace

// The angle from the centre to a probe is the arc length over the radius. It is the same for every
// query, so its sine and cosine are kept.
PlanetSurface::PlanetSurface(const PlanetArchive& archive)
    : archive_(archive),
      noises_(relief_noises(archive)),
      probe_sine_(std::sin(slope_probe_m / archive.radius_m)),
      probe_cosine_(std::cos(slope_probe_m / archive.radius_m)) {}

float PlanetSurface::fine_relief_m(const glm::dvec3& unit_direction, const GridPoint& point) const {
  std::array noises = noises_.at(unit_direction);
  // Shaping keeps 0, 1 and -1 in place and lifts 0.5 to 0.6, so the folds below still work on
  // values from -1 to 1.
  for (double& noise : noises) noise = shaped(noise);
  const auto& [hills, ridges, knolls, valleys, bumps] = noises;
  const auto& [coarse, middle, fine] = archive_.fine_relief.bands;
  const ReliefMix mix = relief_mix(point);

  // Folding the ridge noise puts crests of height 1 where it crosses zero and lows of -1 at both
  // its extremes.
  const double coarse_m =
      coarse.amplitude_m * ((1.0 - 2.0 * std::abs(ridges)) * mix.ridge_share + hills * (1.0 - mix.ridge_share));
  // Valleys can only lower the ground. The cube keeps them narrow: the cut is 1 where the noise is
  // zero but just 0.125 where it is 0.5.
  const double middle_m =
      middle.amplitude_m * (knolls * (1.0 - mix.valley_share) - cubed(1.0 - std::abs(valleys)) * mix.valley_share);
  const double relief_m = (mix.coarse * coarse_m + middle_m * mix.middle) + fine.amplitude_m * bumps * mix.fine;

  const double above_sea_m = double{point.interpolated(Elevation)} - archive_.sea_level_m;
  const double from_shore = unit_clamp(std::abs(above_sea_m) / archive_.fine_relief.max_amplitude_m);
  // Rises from 0 at sea level to 1 at the maximum amplitude, flat at both ends. With a maximum of
  // 100 m, ground 25 m above the sea gives 0.25 and keeps about 0.156 of its relief.
  const double shore_fade = (3.0 - 2.0 * from_shore) * squared(from_shore);
  return static_cast<float>(relief_m * shore_fade * (above_sea_m < 0.0 ? underwater_damping : 1.0));
}

float PlanetSurface::sample_fine_relief_m(const glm::dvec3& direction) const {
  const glm::dvec3 unit = normalized(direction, "relief direction must be finite and non-zero");
  return fine_relief_m(unit, locate(unit));
}

float PlanetSurface::sample_surface_elevation_m(const glm::dvec3& direction) const {
  return sample_surface_elevation_m(direction, locate(direction));
}

float PlanetSurface::sample_surface_elevation_m(const glm::dvec3& direction, const GridPoint& point) const {
  // Normalising can move a direction by its last bit, and only then does the relief need a point of its own.
  const float relief_m =
      glm::length(direction) == 1.0 ? fine_relief_m(direction, point) : sample_fine_relief_m(direction);
  return relief_m + point.interpolated(Elevation);
}

float PlanetSurface::sample_surface_slope(const glm::dvec3& direction) const {
  constexpr std::string_view invariant = "surface direction must be finite and non-zero";
  const glm::dvec3 up = normalized(direction, invariant);
  // The reference must not be nearly parallel to up, or the cross product would shrink towards
  // zero and could not be normalised. Near the y axis, x takes over.
  const glm::dvec3 reference = std::abs(up.y) < 0.9 ? glm::dvec3(0, 1, 0) : glm::dvec3(1, 0, 0);
  const glm::dvec3 tangent = normalized(glm::cross(reference, up), invariant);

  // The axis must be a unit vector at right angles to up, so that each probe stays on the unit
  // sphere. Heights of 110 m ahead and 102 m behind give 8 / 64 = 0.125.
  const auto gradient_along = [&](const glm::dvec3& axis) {
    const double ahead_m = sample_surface_elevation_m(up * probe_cosine_ + axis * probe_sine_);
    const double behind_m = sample_surface_elevation_m(up * probe_cosine_ - axis * probe_sine_);
    return (ahead_m - behind_m) / (2 * slope_probe_m);
  };
  const double steepness = squared(gradient_along(glm::cross(up, tangent))) + squared(gradient_along(tangent));
  return static_cast<float>(std::sqrt(steepness));
}

}  // namespace planetgen
