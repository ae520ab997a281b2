#pragma once

#include <algorithm>
#include <fstream>
#include <vector>

#include <unistd.h>

namespace game::server {

/// The value that a share of the measurements does not exceed.
inline double percentile(std::vector<double> values, double share) {
  std::ranges::sort(values);
  return values.at(static_cast<std::size_t>(share * static_cast<double>(values.size() - 1)));
}

/// The memory that the process holds in RAM.
inline double resident_mb() {
  double total_pages = 0.0, resident_pages = 0.0;
  std::ifstream("/proc/self/statm") >> total_pages >> resident_pages;
  return resident_pages * static_cast<double>(::getpagesize()) / (1 << 20);
}

}  // namespace game::server
