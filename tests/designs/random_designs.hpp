#pragma once

#include <iterator>

#include "parts/grid.hpp"
#include "support/split_mix.hpp"

namespace designs {

/// The same throws on every run.
class Dice {
 public:
  std::size_t below(std::size_t bound) { return random_.next() % bound; }
  bool one_in(std::size_t chances) { return below(chances) == 0; }

  float between(float low, float high) { return low + (high - low) * (static_cast<float>(below(1001)) / 1000.0f); }

  template <class Items>
  auto pick(const Items& items) {
    return items[below(std::size(items))];
  }

 private:
  SplitMix64 random_;
};

/// Gives most of the grid's inputs a link from some port that may drive them.
void wire_at_random(engine::parts::VehicleGrid& grid, Dice& dice);

}  // namespace designs
