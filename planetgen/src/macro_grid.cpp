/*
 * Finds where a point lies among the cells of the macro grid and reads its layers there. A
 * direction becomes latitude and longitude, `locate` turns these into four neighbouring cells and
 * two weights, and the resulting `GridPoint` blends the continuous layers and picks the nearest
 * cell for the categorical ones. Columns wrap round the planet, while rows stop at the poles.
 */
#include "planetgen/macro_grid.hpp"

#include <algorithm>

#include "support/result.hpp"

namespace planetgen {
namespace {

constexpr double pole_rad = pi<double> / 2;

// A quarter turn west becomes three quarters east. A tiny negative longitude can round to exactly
// one full turn, so callers must cope with that end.
double east_of_meridian_rad(double longitude_rad) {
  // Nearly every longitude is within a turn, where the slow remainder would change nothing.
  if (std::abs(longitude_rad) >= tau<double>) return euclidean_remainder(longitude_rad, tau<double>);
  return longitude_rad < 0.0 ? longitude_rad + tau<double> : longitude_rad;
}

}  // namespace

WaterbodyKind GridPoint::waterbody_kind() const {
  if (category(LayerQuantity::WaterbodyId) == 0) return WaterbodyKind::None;
  // The id comes from the nearest cell but the rain is blended from four, so the kind can change
  // within one waterbody. Rain of exactly 0.45 m counts as fresh.
  const bool is_arid = interpolated(LayerQuantity::Precipitation) < min_fresh_precipitation_m;
  return is_arid ? WaterbodyKind::Salt : WaterbodyKind::Fresh;
}

LatLon LatLon::of(const glm::dvec3& direction) {
  const double length = glm::length(direction);
  ensure(std::isfinite(length) && length > epsilon<double>, "sample direction must be finite and non-zero");
  // Rounding can push the quotient just past 1, where `asin` would give NaN. Longitude 0 points
  // along x, and a quarter turn east along z.
  return {std::asin(std::clamp(direction.y / length, -1.0, 1.0)), std::atan2(direction.z, direction.x)};
}

std::size_t MacroGrid::cell_containing(const LatLon& place) const {
  const double row = height * (pole_rad - std::clamp(place.latitude_rad, -pole_rad, pole_rad)) / pi<double>;
  const double column = width * east_of_meridian_rad(place.longitude_rad) / tau<double>;
  // The south pole gives row `height` and a full turn gives column `width`; the minimum and the
  // remainder bring both back inside. With 1024 by 512 cells, the equator at a quarter turn west
  // falls in row 256, column 768.
  return std::min<std::size_t>(saturating_cast<std::size_t>(row), height - 1) * width +
         saturating_cast<std::size_t>(column) % width;
}

GridPoint MacroGrid::locate(const LatLon& place) const {
  ensure(std::isfinite(place.latitude_rad) && std::isfinite(place.longitude_rad), "sample coordinates must be finite");
  const double latitude_rad = std::clamp(place.latitude_rad, -pole_rad, pole_rad);
  // All longitudes meet at a pole, so they are made equal there and give one and the same sample.
  const double turns =
      std::abs(latitude_rad) == pole_rad ? 0.0 : east_of_meridian_rad(place.longitude_rad) / tau<double>;
  // Values belong to cell centres, half a step in from the edges. At longitude 0 in a grid 1024
  // wide, x is -0.5, so the point lies midway between columns 1023 and 0.
  const double x = width * turns - 0.5;
  const double y = std::clamp(height * ((pole_rad - latitude_rad) / pi<double>)-0.5, 0.0, height - 1.0);

  // A cast rounds towards zero and would turn -0.5 into 0, so the column before the first is set
  // by hand.
  const std::int64_t column = x < 0.0 ? -1 : static_cast<std::int64_t>(x);
  const std::size_t west = column < 0 ? width - 1 : column;
  const std::size_t east = west + 1 == width ? 0 : west + 1;
  const auto north = static_cast<std::uint32_t>(y);
  // In the last row the southern neighbour is the row itself, and `southward` is 0 there because y
  // was clamped.
  const std::uint32_t south = std::min(north + 1, height - 1);
  const auto first_value = [&](std::size_t row, std::size_t at) { return (row * width + at) * layer_count; };
  return {.values = values,
          .north_west = first_value(north, west),
          .north_east = first_value(north, east),
          .south_west = first_value(south, west),
          .south_east = first_value(south, east),
          .eastward = static_cast<float>(x - static_cast<double>(column)),
          .southward = static_cast<float>(y - north)};
}

PlanetArchiveSample MacroGrid::sample_lat_lon(double latitude_rad, double longitude_rad) const {
  const GridPoint point = locate({latitude_rad, longitude_rad});
  PlanetArchiveSample sample{
      .waterbody_id = point.category(LayerQuantity::WaterbodyId),
      .layer40_id = point.category(LayerQuantity{40}),
      .plate_id = saturating_cast<std::uint16_t>(point.category(LayerQuantity::PlateId)),
      .biome_code = saturating_cast<std::uint8_t>(point.category(LayerQuantity::Biome)),
      .layer18_class = saturating_cast<std::uint8_t>(point.category(LayerQuantity{18})),
      .layer55_class = saturating_cast<std::uint8_t>(point.category(LayerQuantity{55})),
      .waterbody_kind = point.waterbody_kind(),
  };
  // Categorical layers are skipped and stay zero in `layers`; their codes are in the integer
  // fields above.
  for (std::uint8_t index = 0; index < layer_count; ++index) {
    const LayerQuantity layer{index};
    if (!is_categorical(layer)) sample.layers[layer] = point.interpolated(layer);
  }

  const float temperature_c = sample.layers[LayerQuantity::Temperature];
  // Between -6 and 12 °C the two weights add up to 1, so the parts add up to the layer: 3 °C gives
  // halves, -6 °C is all cold and 12 °C all warm.
  sample.layer51_cold = sample.layers.by_index[51] * std::clamp((12.0f - temperature_c) / 18.0f, 0.0f, 1.0f);
  sample.layer51_warm = sample.layers.by_index[51] * std::clamp((temperature_c + 6.0f) / 18.0f, 0.0f, 1.0f);
  return sample;
}

}  // namespace planetgen
