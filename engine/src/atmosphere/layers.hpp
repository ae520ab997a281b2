#pragma once

#include <algorithm>
#include <array>
#include <span>
#include <vector>

#include "atmosphere/state.hpp"

/// Compiles a function, with all that it calls, once more for processors with wide vectors. The bits are the same.
#define QM_WIDE_VECTORS [[gnu::flatten, gnu::target_clones("avx2", "default")]]

// A column of a field at a time, in loops of fixed length that vectorise.
namespace engine::atmosphere {

using Layers = std::array<double, layer_count>;
using LayersView = std::span<const double, layer_count>;

/// A cell never counts as holding less air than this, where a value is divided by it.
inline constexpr double min_air_mass_kg_m2 = 1e-12;

template <class ValueOf>
Layers by_layer(ValueOf value_of) {
  Layers values;
  // Unrolled in full, the loop would be gone before the compiler could vectorise a choice between two values in it.
#pragma GCC unroll 6
  for (std::size_t layer = 0; layer < layer_count; ++layer) values[layer] = value_of(layer);
  return values;
}

inline LayersView layers_of(const std::vector<double>& field, std::size_t column) {
  return LayersView(&field[cell_index(column, 0)], layer_count);
}

inline void add_to(Layers& sums, const Layers& amounts) {
  // Likewise here: unrolled in full, the sums would be made one at a time.
#pragma GCC unroll 6
  for (std::size_t layer = 0; layer < layer_count; ++layer) sums[layer] += amounts[layer];
}

inline double sum_of(LayersView values) {
  double sum = -0.0;
  for (const double value : values) sum += value;
  return sum;
}

}  // namespace engine::atmosphere
