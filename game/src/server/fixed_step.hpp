#pragma once

#include <chrono>
#include <cstdint>

#include "vehicle/constants.hpp"

namespace game::server {

inline constexpr std::uint64_t ticks_per_second = 50;
inline constexpr std::chrono::milliseconds tick_period{1000 / ticks_per_second};
using engine::vehicle::tick_s;
static_assert(tick_s == 1.0f / ticks_per_second);

/// Says how many ticks to run. After a stall it makes up a few and skips the rest, so that the game slows down for a
/// moment instead of falling ever further behind.
class FixedStep {
 public:
  using Instant = std::chrono::steady_clock::time_point;

  static constexpr std::uint64_t max_catch_up_ticks = 4;

  explicit FixedStep(Instant first_tick_at) : next_tick_at_(first_tick_at) {}

  std::uint64_t take_due_ticks(Instant now);

  Instant next_tick_at() const { return next_tick_at_; }
  std::uint64_t dropped_ticks() const { return dropped_ticks_; }

 private:
  Instant next_tick_at_;
  std::uint64_t dropped_ticks_ = 0;
};

}  // namespace game::server
