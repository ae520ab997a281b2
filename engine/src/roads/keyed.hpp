#pragma once

#include <algorithm>
#include <span>

#include "support/result.hpp"

namespace engine::roads {

/// The keys on either side of a distance along a road. Values run straight between keys and level beyond them.
template <class Key>
struct Bracket {
  const Key* lower;
  const Key* upper;
  float share = 0.0f;  ///< of the way from the lower key to the upper

  /// `keys` ascend by their `distance_m`.
  Bracket(std::span<const Key> keys, float distance_m) {
    if (keys.empty()) broken_invariant("keyed road values require at least one key");
    const auto is_passed = [&](const Key& key) { return distance_m >= key.distance_m; };
    upper = &*std::partition_point(keys.begin(), keys.end() - 1, is_passed);
    lower = upper == keys.data() ? upper : upper - 1;
    if (lower->distance_m < upper->distance_m) {
      share = std::clamp((distance_m - lower->distance_m) / (upper->distance_m - lower->distance_m), 0.0f, 1.0f);
    }
  }

  float between(float at_lower, float at_upper) const { return at_lower + (at_upper - at_lower) * share; }
  float value_of(float Key::*member) const { return between(lower->*member, upper->*member); }
};

}  // namespace engine::roads
