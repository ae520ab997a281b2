/*
 * Passes a decoded command to the `execute` overload for its type, and turns a failure, from
 * decoding or from the command itself, into a debug line and a notice to the sender. Success sends
 * nothing from here.
 */
#include "server/commands/handlers.hpp"

#include "support/log.hpp"
#include "support/text.hpp"

namespace game::server {
namespace {

constexpr Logger logger("game::server::commands");

}  // namespace

void handle_command(CommandContext& context, const Result<network::ClientCommand>& command) {
  if (!command) {
    logger.debug("refused a command of peer {}: {}", context.player.peer_id, text::log_quoted(command.error()));
    return context.reply(network::Notice{command.error()});
  }
  // The overload is picked at compile time for each command type.
  match(*command, [&]<class Command>(const Command& specific) {
    const Result<> outcome = execute(context, specific);
    if (outcome) return;
    logger.debug("refused {} of peer {}: {}", schema::of<Command>.name, context.player.peer_id,
                 text::log_quoted(outcome.error()));
    context.reply(network::Notice{outcome.error()});
  });
}

}  // namespace game::server
