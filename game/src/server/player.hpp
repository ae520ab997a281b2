#pragma once

#include <cstdint>
#include <optional>
#include <string>

#include "network/server_handle.hpp"
#include "server/world/region.hpp"
#include "vehicle/character.hpp"

namespace game::server {

using VehicleId = std::uint64_t;

/// What a player is holding down. The axes run from -1 to 1 and are relative to the character's yaw.
struct CharacterInput {
  float forward = 0.0f;
  float right = 0.0f;
  bool jump = false;
  bool sprint = false;
};

struct Driving {
  VehicleId vehicle_id = 0;
  parts::Cell seat;
};

/// A connected peer, in the game or in its menu.
struct PlayerState {
  network::PeerId peer_id = 0;
  std::string account_subject;
  bool in_game = false;

  SimulationRegion region;
  vehicle::CharacterBody body;
  float yaw_rad = 0.0f;
  CharacterInput input;

  std::optional<VehicleId> selected_frame_id;
  std::optional<Driving> driving;
  std::optional<VehicleId> resumed_vehicle_id;  ///< driven when the connection ended; taken again on entering the game

  planet::PlanetFixedPosition position() const { return region.frame.local_f32_to_fixed(body.position); }

  std::optional<VehicleId> controlled_vehicle_id() const {
    return driving ? std::optional(driving->vehicle_id) : std::nullopt;
  }

  /// Changes the numbers, not where the character is.
  void move_into(const SimulationRegion& next) {
    const FrameChange change(region.frame, next.frame);
    body.position = change.point(body.position);
    body.velocity = change.direction(body.velocity);
    yaw_rad = change.yaw(yaw_rad);
    region = next;
  }
};

}  // namespace game::server
