#pragma once

#include "server/blueprint_store.hpp"
#include "server/commands/scheduler.hpp"
#include "server/event_outbox.hpp"
#include "server/session.hpp"
#include "support/platform/files.hpp"

namespace game::server {

/// What a command may touch, and what it leaves for the tick to do.
struct CommandContext {
  Session& session;
  PlayerState& player;  ///< the sender
  EventOutbox& events;
  BlueprintShelf& blueprints;

  Work work = 0;
  bool wants_save = false;

  void reply(network::ServerEvent event) { events.send(player.peer_id, std::move(event)); }
};

/// Applies the command, or changes nothing and tells the sender why.
void handle_command(CommandContext& context, const Result<network::ClientCommand>& command);

// Each of these checks everything before it changes anything, and words a failure for the player.

// characters.cpp
Result<> execute(CommandContext& context, const network::StartSandbox& command);
Result<> execute(CommandContext& context, const network::ReturnToMenu& command);
Result<> execute(CommandContext& context, const network::SetCharacterInput& command);
Result<> execute(CommandContext& context, const network::EnterVehicle& command);
Result<> execute(CommandContext& context, const network::ExitVehicle& command);
Result<> execute(CommandContext& context, const network::SetControls& command);

// workshop.cpp
Result<> execute(CommandContext& context, const network::PurchaseBase& command);
Result<> execute(CommandContext& context, const network::CreateBuildFrame& command);
Result<> execute(CommandContext& context, const network::SetDesign& command);
Result<> execute(CommandContext& context, const network::SpawnVehicle& command);

// market.cpp
Result<> execute(CommandContext& context, const network::ClaimContract& command);
Result<> execute(CommandContext& context, const network::AbandonContract& command);

// blueprints.cpp
Result<> execute(CommandContext& context, const network::SaveBlueprint& command);
Result<> execute(CommandContext& context, const network::LoadBlueprint& command);
Result<> execute(CommandContext& context, const network::ListBlueprints& command);

// host.cpp
Result<> execute(CommandContext& context, const network::SaveWorld& command);
Result<> execute(CommandContext& context, const network::InitializeWeatherScenario& command);
Result<> execute(CommandContext& context, const network::SetTimeOfDay& command);

inline Result<> require_in_game(const PlayerState& player) {
  if (!player.in_game) return failure("Enter the game first");
  return {};
}

}  // namespace game::server
