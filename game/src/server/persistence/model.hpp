#pragma once

#include <cstdint>
#include <limits>
#include <optional>
#include <string>
#include <vector>

#include "atmosphere/checkpoint.hpp"
#include "contracts/contract.hpp"
#include "network/world_identity.hpp"
#include "parts/grid.hpp"
#include "planet/local_frame.hpp"
#include "server/persistence/engine_names.hpp"
#include "systems/runtime.hpp"
#include "vehicle/damage.hpp"
#include "vehicle/reservoir.hpp"

// The records of a save. They are plain values that share nothing with the running game.
namespace game::server::persistence {

inline constexpr std::uint32_t current_save_version = 7;

constexpr bool is_vehicle_id(std::uint64_t id) { return id != 0 && id != std::numeric_limits<std::uint64_t>::max(); }

/// Velocity and yaw are in the tangent frame at the position itself.
struct SavedPlayer {
  std::string account_subject;
  planet::PlanetFixedPosition position;
  glm::vec3 velocity_local_m_s;
  float facing_yaw_local_rad = 0.0f;
  std::optional<std::uint64_t> active_vehicle_id;

  bool operator==(const SavedPlayer&) const = default;
};

struct SavedRigidBody {
  glm::vec3 position_local_m;
  glm::quat rotation_local_xyzw;
  glm::vec3 linear_velocity_local_m_s;
  glm::vec3 angular_velocity_local_rad_s;

  bool operator==(const SavedRigidBody&) const = default;
};

/// A running vehicle.
struct SavedSimulation {
  crypto::Sha256Digest topology_digest{};
  planet::PlanetLocalFrame local_frame;
  std::vector<SavedRigidBody> bodies;
  systems::VehicleSystemsRuntime systems;
  std::vector<vehicle::ReservoirRuntime> reservoirs;
  vehicle::VehicleDamageState damage;
  std::vector<vehicle::CompartmentFloodState> flooding;
};

struct SavedProject {
  std::string account_subject;
  std::uint64_t vehicle_id = 0;
  std::string project_name;
  std::string base_id;
  parts::VehicleGrid grid;
  std::optional<SavedSimulation> simulation;
};

struct SessionSave {
  std::uint32_t version = current_save_version;
  network::WorldIdentity world_identity;
  std::string slot_id;
  std::string display_name;
  std::string saved_at_utc;
  std::uint64_t tick = 0;
  double environment_time_offset_s = 0.0;
  std::uint64_t credits = 0;
  std::vector<std::string> owned_base_ids;
  std::uint64_t contract_next_sequence = 0;
  std::vector<contracts::Contract> contracts;
  std::vector<SavedPlayer> players;
  std::vector<SavedProject> projects;
  std::vector<atmosphere::CoupledAtmosphereCheckpoint> atmospheres;

  /// The first rule that it breaks as the save of that slot. No document is written or loaded without passing.
  Result<> validate(std::string_view expected_slot_id) const;
};

}  // namespace game::server::persistence
