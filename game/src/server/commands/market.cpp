/*
 * Claims and abandons contracts on the session's market, and broadcasts the new state once the
 * change has gone through.
 */
#include "server/cargo.hpp"
#include "server/commands/handlers.hpp"

namespace game::server {

Result<> execute(CommandContext& context, const network::ClaimContract& command) {
  QM_TRY(context.session.contracts.claim(command.id));
  context.events.broadcast(network::ContractClaimed{command.id});
  return {};
}

Result<> execute(CommandContext& context, const network::AbandonContract& command) {
  QM_TRY(context.session.contracts.abandon(command.id));
  // Comes after the abandon, so a refused one leaves the cargo alone.
  clear_cargo(context.session, command.id);
  context.events.broadcast(network::ContractUpdated{command.id, contracts::ContractStatus::Available});
  return {};
}

}  // namespace game::server
