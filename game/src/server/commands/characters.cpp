/*
 * Takes players into and out of the game and its seats, and stores the input that moves a
 * character or a vehicle. Entering the game comes first, then taking a seat, and only a player who
 * is driving can set a vehicle's controls. A refused command leaves the earlier input in place.
 */
#include "server/commands/handlers.hpp"
#include "server/seats.hpp"

namespace game::server {
namespace {

constexpr float seat_reach_m = 2.5f;

/// A vehicle runs from the moment that its owner connects. It holds its wheels until they enter the game, but a steep
/// slope or a fall may still carry it a little way.
constexpr float resumed_seat_reach_m = 200.0f;

/// Finding room to stand can take hundreds of tries.
constexpr Work work_of_leaving_a_seat = 16;

}  // namespace

Result<> execute(CommandContext& context, const network::StartSandbox& command) {
  PlayerState& player = context.player;
  if (command.world_identity != context.session.identity) return failure("This server runs a different world");
  if (player.in_game) return failure("You are already in the game");
  player.in_game = true;
  // The exchange clears the id whatever comes of it, so the old seat is tried for once. The result
  // of take_seat is not looked at: if the seat cannot be had, the player is still in the game and
  // the command succeeds.
  if (const auto vehicle_id = std::exchange(player.resumed_vehicle_id, std::nullopt)) {
    take_seat(context.session, player, *vehicle_id, resumed_seat_reach_m);
  }
  return {};
}

Result<> execute(CommandContext& context, const network::ReturnToMenu&) {
  PlayerState& player = context.player;
  if (!player.in_game) return failure("You are not in the game");
  leave_seat(context.session, player);
  player.in_game = false;
  // Without this, the axes held on leaving would still be set when the player comes back, since
  // StartSandbox does not reset them.
  player.input = {};
  context.wants_save = true;
  context.work += work_of_leaving_a_seat;
  return {};
}

Result<> execute(CommandContext& context, const network::SetCharacterInput& command) {
  PlayerState& player = context.player;
  QM_TRY(require_in_game(player));
  if (!std::isfinite(command.forward) || !std::isfinite(command.right) || !std::isfinite(command.yaw_rad)) {
    return failure("The axes and the yaw must be finite numbers");
  }
  player.input = {vehicle::finite_axis(command.forward), vehicle::finite_axis(command.right), command.jump,
                  command.sprint};
  player.yaw_rad = command.yaw_rad;
  return {};
}

Result<> execute(CommandContext& context, const network::EnterVehicle& command) {
  QM_TRY(require_in_game(context.player));
  if (context.player.driving) return failure("Leave your seat first");
  return take_seat(context.session, context.player, command.vehicle_id, seat_reach_m);
}

Result<> execute(CommandContext& context, const network::ExitVehicle&) {
  if (!context.player.driving) return failure("You are not in a vehicle");
  leave_seat(context.session, context.player);
  context.work += work_of_leaving_a_seat;
  return {};
}

Result<> execute(CommandContext& context, const network::SetControls& command) {
  if (!context.player.driving) return failure("Take a vehicle's seat to control it");
  // `at` throws for an id that is not in the map, so a driving player must always name a frame of
  // the session.
  context.session.frames.at(context.player.driving->vehicle_id).controls = command.controls;
  return {};
}

}  // namespace game::server
