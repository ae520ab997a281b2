#include "server/fixed_step.hpp"

#include <algorithm>
#include <bit>

#include "support/log.hpp"

namespace game::server {
namespace {

constexpr Logger logger("game::server::lifecycle");

}  // namespace

std::uint64_t FixedStep::take_due_ticks(Instant now) {
  if (now < next_tick_at_) return 0;
  const std::uint64_t due = 1 + (now - next_tick_at_) / tick_period;
  next_tick_at_ += due * tick_period;

  const std::uint64_t to_run = std::min(due, max_catch_up_ticks);
  const std::uint64_t dropped_before = dropped_ticks_;
  dropped_ticks_ += due - to_run;
  // Warning only as the total reaches each power of two keeps an overloaded server's log short.
  if (std::bit_width(dropped_ticks_) > std::bit_width(dropped_before)) {
    logger.warn("the simulation fell behind; {} ticks skipped so far", dropped_ticks_);
  }
  return to_run;
}

}  // namespace game::server
