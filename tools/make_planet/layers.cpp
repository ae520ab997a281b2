/*
 * Condenses the fields of a finished World into the record of layer values for one cell. Roughness
 * is worked out first, as land quality, incision, sediment and soil all depend on it; the biome
 * follows from climate and water alone. Nothing here changes the world, and the result depends
 * only on the world and the cell.
 */
#include "layers.hpp"

#include <algorithm>

namespace make_planet {
namespace {

using planetgen::Biome;
using planetgen::LayerQuantity;

constexpr Noise hill_country{seed_for("hills"), 30.0, 2};

// The first match wins, so the order is part of the rule. Lakes come before the height tests
// because their ground lies above sea level, and the desert test comes before taiga, so cool dry
// land is desert.
Biome biome_of(const World& world, Cell cell) {
  const double temperature_c = world.climate.temperature_c[cell];
  const double rain_m = world.climate.precipitation_m[cell];
  // The rain that plants need grows with warmth. At 20 °C it is 0.86 m: land with less than 0.473
  // m is desert, and with less than 0.86 m grassland.
  const double thirst_m = 0.3 + 0.028 * std::max(temperature_c, 0.0);
  if (world.waters.lake_id[cell] != 0) return Biome::Lake;
  if (world.waters.ground_m[cell] <= 0.0) return Biome::Ocean;
  if (temperature_c < -14.0) return Biome::Ice;
  if (world.waters.ground_m[cell] > 1'700.0) return Biome::Alpine;
  if (temperature_c < 0.0) return Biome::Tundra;
  if (rain_m < 0.55 * thirst_m) return Biome::Desert;
  if (temperature_c < 9.0) return Biome::Taiga;
  if (rain_m < thirst_m) return Biome::Grassland;
  if (temperature_c < 19.0) return Biome::TemperateForest;
  return rain_m < 1.7 ? Biome::SeasonalForest : Biome::Rainforest;
}

/// Good land is mild, watered and level.
double land_quality(const World& world, Cell cell, double roughness) {
  const double temperature_c = world.climate.temperature_c[cell];
  // Heat takes away up to 30%: at 25.5 °C the second factor is 1 - 0.3 * 0.5 = 0.85.
  const double mildness = ramp(-8.0, 11.0, temperature_c) * (1.0 - 0.3 * ramp(21.0, 30.0, temperature_c));
  // A river can stand in for rain, but only up to 0.6. As the factors are multiplied, land with
  // neither scores 0 however mild it is.
  const double watering = std::max(ramp(0.1, 0.9, world.climate.precipitation_m[cell]),
                                   0.6 * ramp(60.0, 600.0, world.waters.river_flow_m3_s[cell]));
  return mildness * watering * (1.0 - 0.95 * roughness);
}

/// Valid in every layer, for those that nothing reads.
planetgen::LayerValues blank_cell() {
  planetgen::LayerValues values;
  // Zero, or the layer's lower bound where that is positive.
  for (std::uint8_t index = 0; index < planetgen::layer_count; ++index) {
    values.by_index[index] = std::max(planetgen::valid_range(LayerQuantity{index}).min, 0.0f);
  }
  return values;
}

}  // namespace

planetgen::LayerValues layers_of(const World& world, Cell cell) {
  using enum LayerQuantity;
  // Built on the first call and only copied after that, so calls from several threads can share
  // it.
  static const planetgen::LayerValues blank = blank_cell();
  const Crust& crust = world.tectonics.crust[cell];
  const Waters& waters = world.waters;
  const double mountains = world.terrain.mountains[cell];
  const double roughness =
      std::max(smooth_ramp(0.1, 0.5, mountains), 0.35 * smooth_ramp(0.1, 0.6, hill_country(direction_of(cell))));

  // The using enum above makes Biome name the layer in this function, hiding the type of the same
  // name.
  const std::pair<LayerQuantity, double> quantities[] = {
      {Elevation, waters.ground_m[cell]},
      {WaterLevel, waters.water_level_m[cell]},
      {Uplift, 3'000.0 * mountains},
      {Incision, 900.0 * roughness},
      {DrainageArea, waters.drainage_area_m2[cell]},
      {Precipitation, world.climate.precipitation_m[cell]},
      {Temperature, world.climate.temperature_c[cell]},
      {LandQuality, land_quality(world, cell, roughness)},
      {WaterProximity, waters.proximity[cell]},
      {Biome, std::to_underlying(biome_of(world, cell))},
      {Roughness, roughness},
      {PlateId, crust.plate_id},
      {Folding, crust.collision},
      {Volcanism, std::max(crust.rifting, crust.collision * (1.0 - crust.continental))},
      {RockHardness, roughness},
      {WaterbodyId, waters.lake_id[cell]},
      {RiverFlow, waters.river_flow_m3_s[cell]},
      {Sediment, 60.0 * (1.0 - roughness)},
      {SoilDepth, 8.0 * (1.0 - roughness)},
  };
  planetgen::LayerValues values = blank;
  // A float is exact for whole numbers up to 16,777,216, so plate and lake ids within that come
  // through unchanged.
  for (const auto& [layer, value] : quantities) values[layer] = static_cast<float>(value);
  return values;
}

}  // namespace make_planet
