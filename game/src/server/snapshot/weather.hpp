/*
 * Describes sun, air and waves at one viewer, and the weather around it, in that viewer's region
 * frame.
 */
#pragma once

#include "network/weather_snapshot.hpp"
#include "server/session.hpp"
#include "server/world/weather.hpp"

namespace game::server {

network::WorldSnapshot world_snapshot(const Session& session, const Weather& weather, const PlayerState& viewer);

network::RegionalWeatherSnapshot regional_weather_snapshot(const Weather& weather, const PlayerState& viewer);

}  // namespace game::server
