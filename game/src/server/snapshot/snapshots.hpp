#pragma once

#include "network/performance.hpp"
#include "network/server_handle.hpp"
#include "server/session.hpp"
#include "server/world/weather.hpp"

namespace game::server {

/// On every second tick, sends each player all that they can see. A snapshot that would not fit a frame loses its
/// least interesting vehicles.
void send_snapshots(const Session& session, const Weather& weather, const network::ServerPerformanceSnapshot& last_tick,
                    network::ServerHandle& handle);

}  // namespace game::server
