#pragma once

#include <set>
#include <string>
#include <utility>

#include "server/event_outbox.hpp"
#include "server/session.hpp"

namespace game::server {

/// Loads and unloads the driven vehicles that stand at a contract's facilities, and pays for deliveries.
class CargoHandler {
 public:
  void run(Session& session, EventOutbox& events);

 private:
  using Attempt = std::pair<std::string, VehicleId>;

  void collect(Session& session, const contracts::Contract& contract, EventOutbox& events, std::set<Attempt>& blocked);

  std::set<Attempt> blocked_;  ///< pickups that failed in the last tick, and whose drivers have been told
};

/// Takes a contract's cargo out of every vehicle, parked ones included.
void clear_cargo(Session& session, const std::string& contract_id);

}  // namespace game::server
