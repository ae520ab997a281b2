#pragma once

#include <array>
#include <cstddef>
#include <cstdint>
#include <utility>

namespace planetgen {

inline constexpr std::size_t layer_count = 56;

/// A layer of the macro grid. Those without a name are stored, validated and sampled, but nothing reads them.
enum class LayerQuantity : std::uint8_t {
  Elevation = 0,      ///< m
  WaterLevel = 1,     ///< m, never below the elevation
  Uplift = 3,         ///< m
  Incision = 4,       ///< m
  DrainageArea = 5,   ///< m²
  Precipitation = 6,  ///< m a year
  Temperature = 7,    ///< °C
  LandQuality = 9,
  WaterProximity = 10,
  Biome = 11,
  Roughness = 12,
  PlateId = 13,
  Folding = 15,
  Volcanism = 16,
  RockHardness = 19,
  WaterbodyId = 39,  ///< 0 on land and in the ocean
  RiverFlow = 41,    ///< m³/s
  Sediment = 43,     ///< m
  SoilDepth = 46,    ///< m
};

/// The values of the biome layer.
enum class Biome : std::uint8_t {
  Ocean,
  Lake,
  Ice,
  Tundra,
  Taiga,
  TemperateForest,
  Grassland,
  Desert,
  SeasonalForest,
  Rainforest,
  Alpine,
};

inline constexpr std::size_t biome_count = 11;

/// Both ends included.
struct LayerRange {
  float min = 0.0f;
  float max = 1.0f;
};

LayerRange valid_range(LayerQuantity layer);

/// Such a layer holds whole numbers, and is sampled from the nearest cell instead of being interpolated.
bool is_categorical(LayerQuantity layer);

/// One value for each layer.
struct LayerValues {
  std::array<float, layer_count> by_index{};

  float operator[](LayerQuantity layer) const { return by_index[std::to_underlying(layer)]; }
  float& operator[](LayerQuantity layer) { return by_index[std::to_underlying(layer)]; }
};

}  // namespace planetgen
