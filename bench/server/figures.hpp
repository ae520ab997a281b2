#pragma once

#include <algorithm>
#include <vector>

namespace game::server {

/// The value that a share of the measurements does not exceed.
inline double percentile(std::vector<double> values, double share) {
  std::ranges::sort(values);
  return values.at(static_cast<std::size_t>(share * static_cast<double>(values.size() - 1)));
}

}  // namespace game::server
