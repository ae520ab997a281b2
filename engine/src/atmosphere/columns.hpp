#pragma once

#include <atomic>
#include <cstddef>

#include "support/pool.hpp"

namespace engine::atmosphere {

/// A share of a patch's columns small enough that the workers of a halo of patches can even out, and large enough that
/// handing it over costs little beside its work.
inline constexpr std::size_t columns_per_task = 144;

/// Spreads a process that touches only its own columns over whichever workers are free, a range of columns at a time.
template <class Process>
void for_each_column_range(std::size_t columns, const Process& process) {
  pool::for_each_range(columns, columns_per_task, [&](std::size_t begin, std::size_t end) { process(begin, end); });
}

/// Spreads a process that touches only its own column over whichever workers are free.
template <class Process>
void for_each_column(std::size_t columns, const Process& process) {
  for_each_column_range(columns, [&](std::size_t begin, std::size_t end) {
    for (std::size_t column = begin; column < end; ++column) process(column);
  });
}

/// The lowest index in [0, count) at which `fails` holds, or `count`, whichever worker finds it. A range of indices
/// for which `holds_throughout(begin, end)` is true is passed over unseen.
template <class Fails, class HoldsThroughout>
std::size_t first_failing(std::size_t count, std::size_t grain, const Fails& fails,
                          const HoldsThroughout& holds_throughout) {
  std::atomic<std::size_t> first = count;
  pool::for_each_range(count, grain, [&](std::size_t begin, std::size_t end) {
    if (holds_throughout(begin, end)) return;
    for (std::size_t index = begin; index < end && index < first.load(std::memory_order_relaxed); ++index) {
      if (!fails(index)) continue;
      std::size_t known = first.load(std::memory_order_relaxed);
      while (index < known && !first.compare_exchange_weak(known, index, std::memory_order_relaxed)) continue;
      return;
    }
  });
  return first.load();
}

template <class Fails>
std::size_t first_failing(std::size_t count, std::size_t grain, const Fails& fails) {
  return first_failing(count, grain, fails, [](std::size_t, std::size_t) { return false; });
}

}  // namespace engine::atmosphere
