#pragma once

#include <algorithm>
#include <chrono>
#include <cstdint>
#include <functional>
#include <thread>

#include "support/numbers.hpp"
#include "support/utc.hpp"

namespace game::executable_api {

using Instant = std::chrono::steady_clock::time_point;
using Duration = std::chrono::steady_clock::duration;

/// All the time that the service client knows, so that hours of it can pass in a test.
struct ServiceClock {
  std::function<Instant()> now = std::chrono::steady_clock::now;
  std::function<UtcTime()> utc_now = UtcTime::now;
  std::function<void(Duration)> sleep = [](Duration duration) { std::this_thread::sleep_for(duration); };

  std::uint64_t unix_now_s() const { return saturating_cast<std::uint64_t>(utc_now().unix_s); }
};

/// A delay that the service named, cut to ten years so that it can be added to an instant.
inline Duration service_seconds(std::uint64_t seconds) {
  constexpr std::uint64_t ten_years_s = 10ull * 365 * 24 * 3600;
  return std::chrono::seconds(std::min(seconds, ten_years_s));
}

}  // namespace game::executable_api
