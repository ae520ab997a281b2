#pragma once

#include <cstdint>
#include <map>
#include <set>
#include <string>
#include <vector>

#include "server/base_site.hpp"
#include "server/build_frame.hpp"
#include "server/contract_director.hpp"
#include "server/persistence/model.hpp"
#include "server/player.hpp"

namespace game::server {

/// A player who has left.
struct ParkedPlayer {
  persistence::SavedPlayer saved;
  std::uint64_t seen_tick = 0;  ///< when the player left, or for one loaded from a save, that save's tick
};

/// Everything that players have done to one world.
///
/// A player and their projects are either live or parked, never both: they are parked while the account is away, and
/// nothing simulates them then.
struct Session {
  network::WorldIdentity identity;
  std::string display_name;
  std::uint64_t tick = 0;
  double environment_time_offset_s = 0.0;

  std::uint64_t credits = 0;
  std::vector<BaseSite> bases;  ///< in the order in which they are bought
  std::set<std::string> owned_base_ids;
  ContractDirector contracts;

  std::map<network::PeerId, PlayerState> players;
  BuildFrames frames;
  VehicleId next_vehicle_id = 1;

  std::map<std::string, ParkedPlayer> parked_players;                             ///< by account subject
  std::map<std::string, std::vector<persistence::SavedProject>> parked_projects;  ///< by account subject

  /// The clock of the sun, the seasons and the waves. It stays in double precision up to the waves: in single precision
  /// they would stand still for a tick or more after a week of play, and for seconds after some months.
  double environment_time_s() const;

  std::size_t players_in_game() const;

  const BaseSite* find_base(std::string_view id) const;
  bool owns(const BaseSite& base) const { return owned_base_ids.contains(base.definition.id); }

  /// The one base that can be bought, or null when all are owned.
  const BaseSite* next_base_for_sale() const;
};

}  // namespace game::server
