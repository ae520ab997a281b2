#pragma once

#include <cstddef>
#include <numeric>
#include <vector>

inline namespace support {

/// Sorts the indices below a count into sets that only ever merge. Each set is named by its smallest index.
class DisjointSet {
 public:
  explicit DisjointSet(std::size_t count) : parents_(count) { std::iota(parents_.begin(), parents_.end(), 0); }

  std::size_t find(std::size_t index) {
    while (parents_[index] != index) index = parents_[index] = parents_[parents_[index]];
    return index;
  }

  /// False if the two were in one set already.
  bool unite(std::size_t a, std::size_t b) {
    a = find(a);
    b = find(b);
    parents_[a < b ? b : a] = a < b ? a : b;
    return a != b;
  }

 private:
  std::vector<std::size_t> parents_;
};

}  // namespace support
