#pragma once

#include <cstdint>

#include "support/schema.hpp"

namespace engine::atmosphere {

/// Weather that the world's host can impose around a point.
enum class WeatherScenario { Clear, Overcast, Rain, Snow, Storm, Hurricane };

constexpr auto schema_of(schema::Of<WeatherScenario>) {
  return schema::enumeration("Clear", "Overcast", "Rain", "Snow", "Storm", "Hurricane");
}

/// What imposing a scenario did to one patch.
struct WeatherScenarioOutcome {
  std::uint64_t columns_affected = 0;
  std::uint64_t revision_before = 0;
  std::uint64_t revision_after = 0;
  WeatherScenario scenario = WeatherScenario::Clear;
};

}  // namespace engine::atmosphere
