#pragma once

#include <chrono>

inline namespace support {

/// Measures from its construction, on the monotonic clock.
class Stopwatch {
 public:
  double elapsed_s() const { return std::chrono::duration<double>(Clock::now() - start_).count(); }
  double elapsed_ms() const { return 1000.0 * elapsed_s(); }

 private:
  using Clock = std::chrono::steady_clock;
  Clock::time_point start_ = Clock::now();
};

}  // namespace support
