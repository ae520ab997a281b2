#include "support/pool.hpp"

#include <algorithm>

#include <tbb/blocked_range.h>
#include <tbb/global_control.h>
#include <tbb/info.h>
#include <tbb/parallel_for.h>
#include <tbb/task_arena.h>

inline namespace support {
namespace pool {

void for_each_range(std::size_t count, std::size_t grain, FunctionRef<void(std::size_t, std::size_t)> body) {
  if (count == 0) return;
  if (count <= grain) return body(0, count);

  // With a context of its own, a loop is not cut short in silence when a loop around it fails.
  tbb::task_group_context context(tbb::task_group_context::isolated);
  tbb::this_task_arena::isolate([&] {
    using Range = tbb::blocked_range<std::size_t>;
    const auto run = [&](const Range& range) { body(range.begin(), range.end()); };
    tbb::parallel_for(Range(0, count, grain), run, context);
  });
}

void run_with_workers(int worker_count, FunctionRef<void()> work) {
  const tbb::global_control allowance(tbb::global_control::max_allowed_parallelism,
                                      std::max(worker_count, tbb::info::default_concurrency()));
  tbb::task_arena(worker_count).execute(work);
}

}  // namespace pool
}  // namespace support
