#pragma once

#include <cstddef>

#include "support/pool.hpp"

namespace engine::atmosphere {

/// Spreads a process that touches only its own column over whichever workers are free.
template <class Process>
void for_each_column(std::size_t columns, const Process& process) {
  constexpr std::size_t columns_per_task = 288;
  pool::for_each_range(columns, columns_per_task, [&](std::size_t begin, std::size_t end) {
    for (std::size_t column = begin; column < end; ++column) process(column);
  });
}

}  // namespace engine::atmosphere
