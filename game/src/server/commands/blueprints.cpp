/*
 * Answers the blueprint commands from the store of the sender's account, adding up the work that
 * each one takes as it goes. A save and a load both pass through the same size check, so what is
 * kept can also be sent. A successful save ends in the same listing that a list command gives.
 */
#include "network/frames.hpp"
#include "server/blueprint_store.hpp"
#include "server/commands/handlers.hpp"
#include "support/json.hpp"

namespace game::server {
namespace {

constexpr Work work_of_reading = 4;
// Ten ticks of what a peer earns, at 16 a tick.
constexpr Work work_of_writing = 160;

BlueprintStore store_of(const CommandContext& context) { return {context.blueprints, context.player.account_subject}; }

/// The event that carries a blueprint, if it fits a frame.
Result<network::ServerEvent> sendable(CommandContext& context, parts::VehicleBlueprint blueprint) {
  network::ServerEvent event = network::Blueprint{std::move(blueprint)};
  const std::size_t size = json::write(event).size();
  // Counted before the size is judged, so a blueprint that turns out too large is charged for as
  // well.
  context.work += work_for_bytes(size);
  if (size >= network::max_frame_size) return failure("it is too large to send");
  return event;
}

Result<> save(CommandContext& context, const parts::VehicleBlueprint& blueprint) {
  // The event is built only to be measured: a blueprint too large to be sent back is refused
  // before it reaches the store.
  QM_TRY(sendable(context, blueprint));
  QM_TRY(store_of(context).save(blueprint));
  context.work += work_of_writing;
  return {};
}

Result<> load(CommandContext& context, std::string_view name) {
  context.work += work_of_reading;
  parts::VehicleBlueprint blueprint = QM_TRY(store_of(context).load(name));
  context.reply(QM_TRY(sendable(context, std::move(blueprint))));
  return {};
}

}  // namespace

Result<> execute(CommandContext& context, const network::SaveBlueprint& command) {
  QM_TRY(with_context("Blueprint not saved", save(context, {command.name, command.grid})));
  return execute(context, network::ListBlueprints{});
}

Result<> execute(CommandContext& context, const network::LoadBlueprint& command) {
  return with_context("Blueprint not loaded", load(context, command.name));
}

Result<> execute(CommandContext& context, const network::ListBlueprints&) {
  context.work += work_of_reading;
  context.reply(network::Blueprints{QM_TRY(with_context("Blueprints not listed", store_of(context).names()))});
  return {};
}

}  // namespace game::server
