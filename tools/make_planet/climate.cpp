#include "climate.hpp"

#include <algorithm>

namespace make_planet {
namespace {

constexpr double lapse_c_per_m = 0.006;

constexpr Noise warm_spells{seed_for("temperature"), 4.0, 6, 0.6};
constexpr Noise wet_spells{seed_for("precipitation"), 6.0, 6, 0.6};
constexpr Noise belt_waves{seed_for("climate belts"), 3.0, 3};

/// The climate at sea on one parallel.
struct Zone {
  double temperature_c;
  double precipitation_m;
  double westerly_share;  ///< how much of the year the wind blows from the west
};

constexpr double degrees_per_zone = 10.0;

/// From the equator to the pole.
constexpr Zone zones[] = {
    {27.5, 2.70, 0.3}, {27.0, 1.60, 0.1}, {24.5, 0.42, 0.1},  {19.5, 0.50, 0.4},  {13.0, 1.20, 0.85},
    {5.5, 1.35, 0.9},  {-2.5, 0.95, 0.7}, {-12.0, 0.45, 0.3}, {-22.0, 0.22, 0.3}, {-28.0, 0.12, 0.5},
};

Zone zone_at(Cell cell) {
  const double wavy_degrees = std::abs(latitude_degrees(cell) + 9.0 * belt_waves(direction_of(cell)));
  const double place = wavy_degrees / degrees_per_zone;
  const auto index = std::min(static_cast<std::size_t>(place), std::size(zones) - 2);
  const auto between = [&](double Zone::*value) {
    return glm::mix(zones[index].*value, zones[index + 1].*value, std::min(place - static_cast<double>(index), 1.0));
  };
  return {between(&Zone::temperature_c), between(&Zone::precipitation_m), between(&Zone::westerly_share)};
}

/// The rain of a wind that blows along the parallels, relative to the rain at sea. The air takes up water over the sea
/// and loses it over land, fastest where the ground rises: so mountains have a wet side and a dry one.
Field rain_of_wind(const Field& elevation_m, int eastward) {
  constexpr double uptake_per_cell = 0.07;
  constexpr double loss_per_cell = 0.017;
  constexpr double wringing_rise_m = 5'000.0;

  Field rain(cell_count);
  pool::for_each_index(height, [&](std::size_t row) {
    double moisture = 0.5;
    Cell cell = row * width;
    // The first time round only finds out how moist the air is where it started.
    for (std::size_t steps = 0; steps < 2 * width; ++steps) {
      const Cell upwind = std::exchange(cell, step(cell, eastward, 0));
      const double wrung = ramp(0.0, wringing_rise_m, elevation_m[cell] - std::max(elevation_m[upwind], 0.0));
      rain[cell] = moisture * (1.0 + 9.0 * wrung);
      moisture += elevation_m[cell] > 0.0 ? -moisture * (loss_per_cell + wrung) : (1.0 - moisture) * uptake_per_cell;
    }
  });
  return blurred(std::move(rain), 9);
}

}  // namespace

Climate make_climate(const Terrain& terrain) {
  const std::vector<Zone> zone = map_cells<Zone>(zone_at);
  const Field westerly_rain = rain_of_wind(terrain.elevation_m, 1);
  const Field easterly_rain = rain_of_wind(terrain.elevation_m, -1);
  const auto temperature_c = [&](Cell cell) {
    return zone[cell].temperature_c + 4.0 * warm_spells(direction_of(cell)) -
           lapse_c_per_m * std::max(terrain.elevation_m[cell], 0.0);
  };
  const auto precipitation_m = [&](Cell cell) {
    const double carried = glm::mix(easterly_rain[cell], westerly_rain[cell], zone[cell].westerly_share);
    return zone[cell].precipitation_m * (0.1 + 0.9 * carried) * (1.0 + 0.9 * wet_spells(direction_of(cell)));
  };
  return {map_cells(temperature_c), map_cells(precipitation_m)};
}

}  // namespace make_planet
