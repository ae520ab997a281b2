/*
 * Holds the allowed range of each macro grid layer and the set of layers that are codes instead of
 * quantities. The short table of stated ranges is spread at compile time into an array with one
 * entry for each layer, so a lookup is a plain index.
 */
#include "planetgen/layers.hpp"

#include <algorithm>

namespace planetgen {
namespace {

struct RangeOfLayers {
  std::size_t first;
  std::size_t last;
  LayerRange range;
};

/// Every other layer is a fraction.
constexpr RangeOfLayers stated_ranges[] = {
    {0, 1, {-14'000, 9'000}}, {2, 2, {0, 250}},      {3, 3, {-14'000, 9'000}}, {4, 4, {0, 5'000}},
    {5, 5, {0, 1e15f}},       {6, 6, {0, 10}},       {7, 7, {-100, 70}},       {8, 8, {0, 100}},
    {11, 11, {0, 10}},        {13, 13, {0, 65'535}}, {14, 14, {3, 80}},        {18, 18, {0, 7}},
    {22, 23, {-60, 60}},      {24, 25, {-10, 10}},   {27, 28, {-1, 1}},        {29, 29, {850, 1'080}},
    {30, 31, {-80, 80}},      {32, 33, {-5, 5}},     {37, 38, {0, 5'000}},     {39, 40, {0, 16'777'215}},
    {41, 41, {0, 1e9f}},      {42, 42, {0, 1e10f}},  {43, 43, {0, 1'000}},     {46, 46, {0, 1'000}},
    {55, 55, {0, 31}},
};

constexpr auto ranges = [] {
  std::array<LayerRange, layer_count> by_layer{};
  for (const auto& [first, last, range] : stated_ranges) {
    // `last` is included, hence the `+ 1`: the entry {22, 23} fills two layers. Layers that no
    // entry covers keep the default of 0 to 1.
    std::fill(by_layer.begin() + first, by_layer.begin() + last + 1, range);
  }
  return by_layer;
}();

// Must stay sorted, because `is_categorical` uses a binary search.
constexpr std::array<std::uint8_t, 6> categorical_layers{11, 13, 18, 39, 40, 55};

}  // namespace

// The layer is not checked, so it must be below `layer_count`.
LayerRange valid_range(LayerQuantity layer) { return ranges[std::to_underlying(layer)]; }

bool is_categorical(LayerQuantity layer) {
  return std::ranges::binary_search(categorical_layers, std::to_underlying(layer));
}

}  // namespace planetgen
