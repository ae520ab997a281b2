#pragma once

#include <cstddef>
#include <optional>
#include <type_traits>
#include <vector>

#include "support/functional.hpp"
#include "support/result.hpp"

// The process-wide workers, one for each processor. Loops may nest, and an exception in one reaches its caller.
//
// A thread that waits for a loop helps with that loop only, never with unrelated work. So a function-local static may
// use the pool while it is built, and a thread-local buffer stays untouched across a loop that does not use it.
inline namespace support {
namespace pool {

/// Covers [0, count) with ranges that are not split further once they hold `grain` indices or fewer.
void for_each_range(std::size_t count, std::size_t grain, FunctionRef<void(std::size_t begin, std::size_t end)> body);

template <class Body>
void for_each_index(std::size_t count, const Body& body) {
  for_each_range(count, 1, [&](std::size_t begin, std::size_t end) {
    for (std::size_t index = begin; index < end; ++index) body(index);
  });
}

/// The results of `make(index)` in index order, whichever worker made them.
template <class Make>
auto map(std::size_t count, const Make& make) {
  using Value = std::invoke_result_t<Make, std::size_t>;
  std::vector<std::optional<Value>> slots(count);
  for_each_index(count, [&](std::size_t index) { slots[index].emplace(make(index)); });

  std::vector<Value> values;
  values.reserve(count);
  for (std::optional<Value>& slot : slots) values.push_back(*std::move(slot));
  return values;
}

/// Like `map` for a `make` that returns a `Result`: all the values, or the error of the lowest failing index.
template <class Make, class Made = std::invoke_result_t<Make, std::size_t>>
Result<std::vector<typename Made::value_type>, typename Made::error_type> try_map(std::size_t count, const Make& make) {
  std::vector<typename Made::value_type> values;
  values.reserve(count);
  for (Made& made : map(count, make)) values.push_back(QM_TRY(std::move(made)));
  return values;
}

/// Runs `work` with its loops spread over `worker_count` threads, the caller included.
void run_with_workers(int worker_count, FunctionRef<void()> work);

/// What `make` returns when it has `worker_count` threads, for showing that their number changes nothing.
template <class Make>
auto with_workers(int worker_count, const Make& make) {
  std::optional<std::invoke_result_t<Make>> value;
  run_with_workers(worker_count, [&] { value.emplace(make()); });
  return *std::move(value);
}

}  // namespace pool
}  // namespace support
