#include "server/commands/handlers.hpp"

// A world that runs inside a player's own game has that player for a host. A dedicated server has none.
namespace game::server {
namespace {

Result<> refuse_environment_tool() { return failure("Only the world host can use environment developer tools"); }

}  // namespace

Result<> execute(CommandContext&, const network::SaveWorld&) {
  return failure("Only the world host can save the world");
}
Result<> execute(CommandContext&, const network::InitializeWeatherScenario&) { return refuse_environment_tool(); }
Result<> execute(CommandContext&, const network::SetTimeOfDay&) { return refuse_environment_tool(); }

}  // namespace game::server
