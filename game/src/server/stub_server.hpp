#pragma once

#include "network/performance.hpp"
#include "server/blueprint_store.hpp"
#include "server/cargo.hpp"
#include "server/commands/scheduler.hpp"
#include "server/event_outbox.hpp"
#include "server/menu_saves.hpp"
#include "server/save_slot.hpp"
#include "server/session.hpp"
#include "server/world/geography.hpp"
#include "server/world/weather.hpp"

namespace game::server {

/// The whole authoritative game. One thread owns it, so nothing in it is locked.
class StubServer {
 public:
  StubServer(Session session, Weather weather, SaveSlot slot, BlueprintShelf blueprints, network::ServerHandle& handle);

  /// Advances the game by 20 ms. `dropped_ticks` is only passed on to the players.
  void tick(std::uint64_t dropped_ticks = 0);

  /// Writes the final save.
  Result<> finish();

  persistence::SessionSave capture_session() const;

  Session& session() { return session_; }
  SaveSlot& save_slot() { return slot_; }
  const Geography& geography() const { return geography_; }
  const Weather& weather() const { return weather_; }
  const network::ServerPerformanceSnapshot& last_tick() const { return last_tick_; }

 private:
  void follow_connections();
  void dispatch_commands();
  void save_for_leavers();
  void tell_leavers(const MenuSaves::Written& written);
  void notify_leavers(const std::set<network::PeerId>& leavers, const Result<>& outcome);
  void run_contracts();
  void run_persistence();

  Session session_;
  Geography geography_;
  Weather weather_;
  CargoHandler cargo_;
  SaveSlot slot_;
  MenuSaves menu_saves_;
  BlueprintShelf blueprints_;

  network::ServerHandle* handle_;
  CommandScheduler commands_;
  EventOutbox events_;
  network::ServerPerformanceSnapshot last_tick_;
};

}  // namespace game::server
