/*
 * Builds a small planet archive in memory for tests. The vectors own the data and the archive's
 * packed lists refer to them, so a value written through at or fill shows in the next sample.
 */
#pragma once

#include <vector>

#include "planetgen/archive.hpp"

namespace planetgen {

/// A valid archive of four by two cells, with its lists open to change.
struct SmallPlanet {
  static constexpr std::size_t cell_count = 8;

  std::vector<float> values = std::vector<float>(cell_count * layer_count);
  std::vector<std::int16_t> temperatures = std::vector<std::int16_t>(cell_count * month_count);
  std::vector<std::uint16_t> amounts = std::vector<std::uint16_t>(cell_count * month_count);
  std::vector<std::uint16_t> fractions = amounts;
  // Declared after the vectors because members are initialised in that order and the lists wrap
  // them. Resizing a vector afterwards could leave its list on old storage.
  PlanetArchive archive{
      .format_id = std::string(archive_format_id),
      .generator_id = std::string(archive_generator_id),
      .seed = 5,
      .source_digest = {1},
      .radius_m = 6'371'000.0,
      .major_river_threshold = 100.0f,
      .plates = {{.center = {0.0, 1.0, 0.0}}},
      .macro = {PackedList<float>(values), 4, 2},
      .seasonal_temperature = PackedList<std::int16_t>(temperatures),
      .seasonal_amount = PackedList<std::uint16_t>(amounts),
      .seasonal_fraction = PackedList<std::uint16_t>(fractions),
      .fine_relief = {9, {{{12'000, 240, 3, 0.5f}, {2'400, 90, 2, 0.5f}, {480, 20, 4, 0.25f}}}, 400},
  };

  SmallPlanet() {
    fill(5, 1.0f);
    fill(14, 3.0f);
    fill(29, 850.0f);
  }
  // A copied archive would still refer to the vectors of the original. This declaration rules out
  // moves as well.
  SmallPlanet(const SmallPlanet&) = delete;

  float& at(std::size_t cell, std::size_t layer) { return values[cell * layer_count + layer]; }

  void fill(std::size_t layer, float value) {
    for (std::size_t cell = 0; cell < cell_count; ++cell) at(cell, layer) = value;
  }
};

}  // namespace planetgen
