/*
 * Spreads each cell's yearly means over the months with a single cosine wave, strongest at the
 * poles and opposite in the two hemispheres. The wave sums to zero over a year, so before rounding
 * the months keep the yearly mean temperature and total rain.
 */
#include "seasons.hpp"

namespace make_planet {

using planetgen::month_count;

Seasons make_seasons(const Terrain& terrain, const Climate& climate) {
  constexpr double polar_swing_on_land_c = 20.0;
  constexpr double polar_swing_at_sea_c = 8.0;
  constexpr double summer_rain_gain = 0.5;

  std::array<double, month_count> northern_summer;
  for (std::size_t month = 0; month < month_count; ++month) {
    // -1 in month 0, 0 in month 3 and 1 in month 6.
    northern_summer[month] = -cosine(tau<double> * static_cast<double>(month) / month_count);
  }

  constexpr std::size_t count = cell_count * month_count;
  Seasons seasons{std::vector<std::int16_t>(count), std::vector<std::uint16_t>(count),
                  std::vector<std::uint16_t>(count)};
  // Each cell writes only its own run of months, so cells can be handled in parallel; cell 2,
  // month 3 is entry 27.
  pool::for_each_index(cell_count, [&](Cell cell) {
    const double swing_c = terrain.elevation_m[cell] > 0.0 ? polar_swing_on_land_c : polar_swing_at_sea_c;
    // From nearly 1 in the north to nearly -1 in the south, which turns the seasons round there.
    const double northness = direction_of(cell).y;
    for (std::size_t month = 0; month < month_count; ++month) {
      const double summer = northern_summer[month] * northness;
      const double temperature_c = climate.temperature_c[cell] + swing_c * summer;
      const double precipitation_m = climate.precipitation_m[cell] / month_count * (1.0 + summer_rain_gain * summer);
      const std::size_t index = cell * month_count + month;
      // Hundredths of a degree: land with a mean of -5 °C at northness 0.5 reaches 5 °C in month
      // 6, stored as 500.
      seasons.temperature[index] = saturating_cast<std::int16_t>(100.0 * temperature_c);
      // Tenths of a millimetre: 1.2 m a year at northness 0.5 gives 0.125 m in month 6, stored as
      // 1,250.
      seasons.precipitation[index] = saturating_cast<std::uint16_t>(10'000.0 * precipitation_m);
      // Bare from 2 °C up, half covered at -2 °C and fully covered from -6 °C down.
      seasons.snow_cover[index] = saturating_cast<std::uint16_t>(65'535.0 * ramp(2.0, -6.0, temperature_c));
    }
  });
  return seasons;
}

}  // namespace make_planet
