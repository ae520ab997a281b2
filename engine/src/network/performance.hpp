/*
 * Carries the cost of one server tick to clients, as times in milliseconds per stage, cache counts
 * and a running total of dropped ticks. It measures nothing itself; Snapshot embeds it as
 * server_performance, and schema_of lists its fields for encoding.
 */
#pragma once

#include <cstdint>

#include "support/schema.hpp"

namespace engine::network {

/// Where the time of one tick went.
struct ServerPerformanceSnapshot {
  // Stored on its own and not summed from the stages: a total of 20 with stages adding up to 18
  // leaves 2 ms unattributed.
  float total_tick_ms = 0.0f;
  float commands_ms = 0.0f;
  float geography_prepare_ms = 0.0f;
  float weather_ms = 0.0f;
  float vehicle_systems_ms = 0.0f;
  float vehicle_environment_forces_ms = 0.0f;
  float vehicle_physics_ms = 0.0f;
  float vehicle_collision_ms = 0.0f;
  float characters_ms = 0.0f;
  float contracts_ms = 0.0f;
  float snapshot_encode_ms = 0.0f;
  float persistence_enqueue_ms = 0.0f;
  std::uint64_t cached_planet_regions = 0;
  std::uint64_t cached_atmosphere_patches = 0;
  // To get a rate, subtract two snapshots: 12 and later 15 means three more dropped ticks.
  std::uint64_t dropped_ticks = 0;  ///< since the server started
};

constexpr auto schema_of(schema::Of<ServerPerformanceSnapshot>) {
  using Self = ServerPerformanceSnapshot;
  return schema::record("ServerPerformanceSnapshot", QM_FIELD(total_tick_ms), QM_FIELD(commands_ms),
                        QM_FIELD(geography_prepare_ms), QM_FIELD(weather_ms), QM_FIELD(vehicle_systems_ms),
                        QM_FIELD(vehicle_environment_forces_ms), QM_FIELD(vehicle_physics_ms),
                        QM_FIELD(vehicle_collision_ms), QM_FIELD(characters_ms), QM_FIELD(contracts_ms),
                        QM_FIELD(snapshot_encode_ms), QM_FIELD(persistence_enqueue_ms), QM_FIELD(cached_planet_regions),
                        QM_FIELD(cached_atmosphere_patches), QM_FIELD(dropped_ticks));
}

}  // namespace engine::network
