/*
 * Describes one vehicle project as plain data for a client: its block design, engineering figures
 * and simulated state. BuildFrameSnapshot is the root, and the smaller structs are the elements of
 * its lists, plus one buoyancy record. Nothing here computes or checks a value; whoever fills the
 * structs answers for their agreement. Each struct is paired with a schema_of overload that names
 * its fields, so a field added to a struct has to be added there too. Suffixes of field names give
 * units, such as _m3 for cubic metres and _j for joules.
 */
#pragma once

#include <array>
#include <cstdint>
#include <optional>
#include <string>
#include <vector>

#include "parts/engineering_summary.hpp"
#include "parts/grid.hpp"
#include "support/json/encoded.hpp"
#include "systems/runtime.hpp"
#include "worldgen/bases/base.hpp"

namespace engine::network {

struct SimulatedBlockSnapshot {
  glm::ivec3 coord;
  glm::vec3 position_local_m;
  // The name gives the order x, y, z, w, but the four-number constructor of glm::quat takes w
  // first by default, so don't pass the components in the order of the name.
  glm::quat rotation_local_xyzw;
};

constexpr auto schema_of(schema::Of<SimulatedBlockSnapshot>) {
  using Self = SimulatedBlockSnapshot;
  return schema::record("SimulatedBlockSnapshot", QM_FIELD(coord), QM_FIELD(position_local_m),
                        QM_FIELD(rotation_local_xyzw));
}

struct EngineStateSnapshot {
  glm::ivec3 coord;
  bool running = false;
  float rpm = 0.0f;
  float temperature_k = 0.0f;
  // Empty when no fault is reported. It is separate from running, so a stopped engine need not be
  // a faulty one.
  std::optional<systems::EngineFault> fault;
};

constexpr auto schema_of(schema::Of<EngineStateSnapshot>) {
  using Self = EngineStateSnapshot;
  return schema::record("EngineStateSnapshot", QM_FIELD(coord), QM_FIELD(running), QM_FIELD(rpm),
                        QM_FIELD(temperature_k), QM_FIELD(fault));
}

struct TankStateSnapshot {
  glm::ivec3 coord;
  // Not optional, unlike the substance of a reservoir, so a tank names one even while stored_m3 is
  // 0.
  matter::Substance substance{};
  float stored_m3 = 0.0f;
  // Starts at 0, so a reader that wants a fill level must check it before dividing. With 0.5
  // stored of 2.0, the tank is a quarter full.
  float capacity_m3 = 0.0f;
};

constexpr auto schema_of(schema::Of<TankStateSnapshot>) {
  using Self = TankStateSnapshot;
  return schema::record("TankStateSnapshot", QM_FIELD(coord), QM_FIELD(substance), QM_FIELD(stored_m3),
                        QM_FIELD(capacity_m3));
}

struct BatteryStateSnapshot {
  glm::ivec3 coord;
  // Energy in joules, while charging_power_w is a rate: 60 W held for 30 s amounts to 1,800 J
  // before losses.
  float stored_j = 0.0f;
  float capacity_j = 0.0f;
  float voltage_v = 0.0f;
  float maximum_current_a = 0.0f;
  float charging_power_w = 0.0f;
};

constexpr auto schema_of(schema::Of<BatteryStateSnapshot>) {
  using Self = BatteryStateSnapshot;
  return schema::record("BatteryStateSnapshot", QM_FIELD(coord), QM_FIELD(stored_j), QM_FIELD(capacity_j),
                        QM_FIELD(voltage_v), QM_FIELD(maximum_current_a), QM_FIELD(charging_power_w));
}

struct ElectricalLoadStateSnapshot {
  glm::ivec3 coord;
  systems::ElectricalLoadKind kind{};
  float requested_power_w = 0.0f;
  // Kept beside the request so that a shortfall can be seen: 100 W requested and 60 W delivered
  // means the load gets 60% of what it asked for.
  float delivered_power_w = 0.0f;
  float intensity = 0.0f;
};

constexpr auto schema_of(schema::Of<ElectricalLoadStateSnapshot>) {
  using Self = ElectricalLoadStateSnapshot;
  return schema::record("ElectricalLoadStateSnapshot", QM_FIELD(coord), QM_FIELD(kind), QM_FIELD(requested_power_w),
                        QM_FIELD(delivered_power_w), QM_FIELD(intensity));
}

struct LogicValueStateSnapshot {
  parts::LogicPortKey key;
  systems::LogicValue value;
};

constexpr auto schema_of(schema::Of<LogicValueStateSnapshot>) {
  using Self = LogicValueStateSnapshot;
  return schema::record("LogicValueStateSnapshot", QM_FIELD(key), QM_FIELD(value));
}

struct ReservoirStateSnapshot {
  std::uint32_t id = 0;
  std::uint32_t body = 0;
  std::size_t cell_count = 0;
  float capacity_m3 = 0.0f;
  float stored_m3 = 0.0f;
  // Carried as well as the volume, because one doesn't give the other without a density. 2,000 kg
  // in 2 m3 is 1,000 kg/m3, and with no volume there is no density to derive.
  float stored_mass_kg = 0.0f;
  // Empty when no substance is named, so readers must test it before use.
  std::optional<matter::Substance> substance;
  std::size_t fluid_port_count = 0;
  std::size_t hopper_count = 0;
  std::size_t open_top_count = 0;
  std::vector<std::string> contract_ids;
};

constexpr auto schema_of(schema::Of<ReservoirStateSnapshot>) {
  using Self = ReservoirStateSnapshot;
  return schema::record("ReservoirStateSnapshot", QM_FIELD(id), QM_FIELD(body), QM_FIELD(cell_count),
                        QM_FIELD(capacity_m3), QM_FIELD(stored_m3), QM_FIELD(stored_mass_kg), QM_FIELD(substance),
                        QM_FIELD(fluid_port_count), QM_FIELD(hopper_count), QM_FIELD(open_top_count),
                        QM_FIELD(contract_ids));
}

struct PipeStateSnapshot {
  std::uint32_t id = 0;
  // May be empty, in which case effort, flow and stored_amount come without a domain to interpret
  // them by.
  std::optional<matter::TransportDomain> domain;
  float effort = 0.0f;
  float flow = 0.0f;
  float stored_amount = 0.0f;
  std::vector<matter::ContentFraction> composition;
  // 273.15 K is 0 °C, so a pipe that nobody fills in reads as freezing point and not as absolute
  // zero.
  float temperature_k = 273.15f;
  float contamination = 0.0f;
  float salinity = 0.0f;
};

constexpr auto schema_of(schema::Of<PipeStateSnapshot>) {
  using Self = PipeStateSnapshot;
  return schema::record("PipeStateSnapshot", QM_FIELD(id), QM_FIELD(domain), QM_FIELD(effort), QM_FIELD(flow),
                        QM_FIELD(stored_amount), QM_FIELD(composition), QM_FIELD(temperature_k),
                        QM_FIELD(contamination), QM_FIELD(salinity));
}

struct BuoyancyStateSnapshot {
  float solid_displacement_m3 = 0.0f;
  float enclosed_air_m3 = 0.0f;
  float flooded_water_m3 = 0.0f;
  std::size_t breach_count = 0;
  std::size_t damaged_block_count = 0;
  std::size_t sealed_compartments = 0;
  float submerged_volume_m3 = 0.0f;
  // A magnitude in newtons without a direction, unlike the drag below, which is a vector in local
  // axes.
  float buoyancy_force_n = 0.0f;
  glm::vec3 drag_force_local_n;
  glm::vec3 center_of_buoyancy_local_m;
};

constexpr auto schema_of(schema::Of<BuoyancyStateSnapshot>) {
  using Self = BuoyancyStateSnapshot;
  return schema::record("BuoyancyStateSnapshot", QM_FIELD(solid_displacement_m3), QM_FIELD(enclosed_air_m3),
                        QM_FIELD(flooded_water_m3), QM_FIELD(breach_count), QM_FIELD(damaged_block_count),
                        QM_FIELD(sealed_compartments), QM_FIELD(submerged_volume_m3), QM_FIELD(buoyancy_force_n),
                        QM_FIELD(drag_force_local_n), QM_FIELD(center_of_buoyancy_local_m));
}

/// One project: its design and, once it is spawned, its live state.
struct BuildFrameSnapshot {
  std::uint64_t id = 0;
  // Peer ids belong to a connection and start at 1, so 0 names no peer, and a player who
  // reconnects gets a different id.
  std::uint64_t owner_peer_id = 0;
  std::string project_name;
  bool selected = false;
  std::string base_id;
  worldgen::WorkspaceBounds workspace;
  glm::vec3 origin_local_m;
  // Held in encoded form, as whole frames are in Snapshot, so the grid's members can't be read
  // here as those of a plain struct.
  json::Encoded<parts::VehicleGrid> grid;
  parts::EngineeringSummary engineering;
  glm::vec3 assembly_center_of_mass_local_m;
  // An inertia tensor is symmetric, so reading these rows as the columns of a glm matrix gives the
  // same matrix.
  std::array<glm::vec3, 3> assembly_inertia_tensor_local_kg_m2;  ///< by rows
  bool active = false;
  std::uint64_t simulation_revision = 0;
  // This list and those below start empty, which is also what a project without such parts shows.
  // Use active, not an empty list, to tell whether it is live.
  std::vector<SimulatedBlockSnapshot> simulated_blocks;
  std::vector<EngineStateSnapshot> engines;
  std::vector<TankStateSnapshot> tanks;
  std::vector<BatteryStateSnapshot> batteries;
  std::vector<ElectricalLoadStateSnapshot> electrical_loads;
  std::vector<systems::ElectricalCircuitDiagnostic> electrical_diagnostics;
  std::vector<LogicValueStateSnapshot> logic_values;
  std::vector<ReservoirStateSnapshot> reservoirs;
  std::vector<PipeStateSnapshot> pipe_networks;
  // A plain value and not an optional, so a project without buoyancy data still carries a record,
  // with its scalars at zero.
  BuoyancyStateSnapshot buoyancy;
};

constexpr auto schema_of(schema::Of<BuildFrameSnapshot>) {
  using Self = BuildFrameSnapshot;
  return schema::record("BuildFrameSnapshot", QM_FIELD(id), QM_FIELD(owner_peer_id), QM_FIELD(project_name),
                        QM_FIELD(selected), QM_FIELD(base_id), QM_FIELD(workspace), QM_FIELD(origin_local_m),
                        QM_FIELD(grid), QM_FIELD(engineering), QM_FIELD(assembly_center_of_mass_local_m),
                        QM_FIELD(assembly_inertia_tensor_local_kg_m2), QM_FIELD(active), QM_FIELD(simulation_revision),
                        QM_FIELD(simulated_blocks), QM_FIELD(engines), QM_FIELD(tanks), QM_FIELD(batteries),
                        QM_FIELD(electrical_loads), QM_FIELD(electrical_diagnostics), QM_FIELD(logic_values),
                        QM_FIELD(reservoirs), QM_FIELD(pipe_networks), QM_FIELD(buoyancy));
}

}  // namespace engine::network
