/*
 * Answers questions about a session from its current lists, without changing or caching anything.
 */
#include "server/session.hpp"

#include <algorithm>

#include "server/fixed_step.hpp"

namespace game::server {

double Session::environment_time_s() const {
  // Converted before dividing, so fractions of a second survive: at 50 ticks a second, tick 75
  // gives 1.5 s plus the offset.
  return static_cast<double>(tick) / ticks_per_second + environment_time_offset_s;
}

std::size_t Session::players_in_game() const {
  return std::ranges::count_if(players, [](const auto& entry) { return entry.second.in_game; });
}

const BaseSite* Session::find_base(std::string_view id) const {
  const auto found = std::ranges::find_if(bases, [&](const BaseSite& base) { return base.definition.id == id; });
  return found == bases.end() ? nullptr : &*found;
}

const BaseSite* Session::next_base_for_sale() const {
  // `bases` is in buying order, so the first one not owned is next.
  const auto found = std::ranges::find_if_not(bases, [this](const BaseSite& base) { return owns(base); });
  return found == bases.end() ? nullptr : &*found;
}

}  // namespace game::server
