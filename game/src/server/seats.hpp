#pragma once

#include "server/session.hpp"

// Who drives what. `PlayerState::driving` and `BuildFrame::driver` change only here, and always together.
namespace game::server {

/// Takes the vehicle's nearest seat if that is free and within reach. A failure is worded for the player.
Result<> take_seat(Session& session, PlayerState& player, VehicleId vehicle_id, float reach_m);

/// Puts the player, if seated, down in the nearest free space and lets go of the controls.
void leave_seat(Session& session, PlayerState& player);

/// For a vehicle that is about to stop running.
void unseat_driver(Session& session, BuildFrame& frame);

/// Keeps a driver's character in the seat.
void ride_along(const Session& session, PlayerState& driver);

}  // namespace game::server
