#pragma once

#include "server/config.hpp"
#include "server/stub_server.hpp"

namespace game::server {

/// Chooses and locks the save slot, then resumes its world or makes a new one. A failure leaves every save as it was.
Result<StubServer> start_server(const ServerConfig& config, network::ServerHandle& handle);

}  // namespace game::server
