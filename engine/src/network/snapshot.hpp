/*
 * Gathers what one player is shown at a tick into a single Snapshot, whose encoded form
 * ServerHandle holds until the connection takes it. A newer snapshot replaces one not yet taken,
 * so a client may miss some, and anything that must arrive belongs in a ServerEvent. Positions
 * ending in _local_m are relative to the local frame, so they mean little without the origin sent
 * alongside.
 */
#pragma once

#include <cstdint>
#include <optional>
#include <vector>

#include "contracts/contract.hpp"
#include "network/frame_snapshot.hpp"
#include "network/frames.hpp"
#include "network/performance.hpp"
#include "network/weather_snapshot.hpp"

namespace engine::network {

// 2,097,152 - 4,096 = 2,093,056 bytes, which leaves room in a frame for the kind byte and more.
inline constexpr std::size_t max_snapshot_size = max_frame_size - 4096;

struct LocalFrameSnapshot {
  // Kept apart from the float positions, which are precise near their origin: at 6,000,000 m a
  // 32-bit float moves in steps of half a metre.
  planet::PlanetFixedPosition origin;
};

constexpr auto schema_of(schema::Of<LocalFrameSnapshot>) {
  using Self = LocalFrameSnapshot;
  return schema::record("LocalFrameSnapshot", QM_FIELD(origin));
}

struct CharacterSnapshot {
  std::uint64_t peer_id = 0;
  glm::vec3 position_local_m;
  glm::vec3 velocity_local_m_s;
  float yaw_local_rad = 0.0f;
  bool grounded = false;
  // Separate from grounded, so test it before use even when grounded is true.
  std::optional<std::uint64_t> support_entity;
  float submerged = 0.0f;
  std::optional<std::uint64_t> controlled_vehicle_id;
};

constexpr auto schema_of(schema::Of<CharacterSnapshot>) {
  using Self = CharacterSnapshot;
  return schema::record("CharacterSnapshot", QM_FIELD(peer_id), QM_FIELD(position_local_m),
                        QM_FIELD(velocity_local_m_s), QM_FIELD(yaw_local_rad), QM_FIELD(grounded),
                        QM_FIELD(support_entity), QM_FIELD(submerged), QM_FIELD(controlled_vehicle_id));
}

struct BaseStateSnapshot {
  worldgen::BaseDefinition definition;
  bool owned = false;
  // Nothing here ties this to owned; whoever fills the record keeps the two consistent.
  bool available_to_purchase = false;
};

constexpr auto schema_of(schema::Of<BaseStateSnapshot>) {
  using Self = BaseStateSnapshot;
  return schema::record("BaseStateSnapshot", QM_FIELD(definition), QM_FIELD(owned), QM_FIELD(available_to_purchase));
}

/// All that one player sees at one tick, in that player's local frame. What several players share is encoded once.
struct Snapshot {
  std::uint64_t tick = 0;
  LocalFrameSnapshot local_frame;
  // Compare it with the previous snapshot's value before relating local positions across the two,
  // as they may have different origins.
  std::uint64_t local_frame_revision = 0;
  std::uint64_t credits = 0;
  bool in_game = false;
  json::Encoded<std::vector<contracts::Contract>> contracts;
  json::Encoded<std::vector<BaseStateSnapshot>> bases;
  std::optional<WorldSnapshot> world;
  // Optional, unlike the list of characters below, so a reader must handle a snapshot without it.
  std::optional<CharacterSnapshot> character;
  std::vector<CharacterSnapshot> characters;
  std::optional<std::uint64_t> controlled_vehicle_id;
  // Encoded frame by frame, so players who see different sets of projects can still share the
  // encoding of each one.
  std::vector<json::Encoded<BuildFrameSnapshot>> build_frames;
  float last_tick_ms = 0.0f;
  ServerPerformanceSnapshot server_performance;
  std::optional<RegionalWeatherSnapshot> regional_weather;
};

constexpr auto schema_of(schema::Of<Snapshot>) {
  using Self = Snapshot;
  return schema::record("Snapshot", QM_FIELD(tick), QM_FIELD(local_frame), QM_FIELD(local_frame_revision),
                        QM_FIELD(credits), QM_FIELD(in_game), QM_FIELD(contracts), QM_FIELD(bases), QM_FIELD(world),
                        QM_FIELD(character), QM_FIELD(characters), QM_FIELD(controlled_vehicle_id),
                        QM_FIELD(build_frames), QM_FIELD(last_tick_ms), QM_FIELD(server_performance),
                        QM_FIELD(regional_weather));
}

}  // namespace engine::network
