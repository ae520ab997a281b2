/*
 * Turns a session save into JSON text and back. One schema per record names the fields for both
 * directions, and nested records are reached through the schemas of their own types. State without
 * a JSON form goes through BinaryPayload, whose size limits then apply.
 */
#include "server/persistence/document.hpp"

#include "server/persistence/binary_payload.hpp"

namespace game::server::persistence {

constexpr auto schema_of(schema::Of<SavedPlayer>) {
  using Self = SavedPlayer;
  return schema::strict_record("SavedPlayer", QM_FIELD(account_subject), QM_FIELD(position),
                               QM_FIELD(velocity_local_m_s), QM_FIELD(facing_yaw_local_rad),
                               QM_FIELD(active_vehicle_id));
}

constexpr auto schema_of(schema::Of<SavedRigidBody>) {
  using Self = SavedRigidBody;
  return schema::strict_record("SavedRigidBody", QM_FIELD(position_local_m), QM_FIELD(rotation_local_xyzw),
                               QM_FIELD(linear_velocity_local_m_s), QM_FIELD(angular_velocity_local_rad_s));
}

constexpr auto schema_of(schema::Of<SavedSimulation>) {
  using Self = SavedSimulation;
  // Systems and damage are separate payloads, so the size limit applies to each by itself, while
  // the other fields stay readable JSON.
  return schema::strict_record("SavedSimulation", QM_FIELD(topology_digest), QM_FIELD(local_frame), QM_FIELD(bodies),
                               QM_FIELD(systems).via<BinaryPayload>(), QM_FIELD(reservoirs),
                               QM_FIELD(damage).via<BinaryPayload>(), QM_FIELD(flooding));
}

constexpr auto schema_of(schema::Of<SavedProject>) {
  using Self = SavedProject;
  return schema::strict_record("SavedProject", QM_FIELD(account_subject), QM_FIELD(vehicle_id), QM_FIELD(project_name),
                               QM_FIELD(base_id), QM_FIELD(grid), QM_FIELD(simulation));
}

constexpr auto schema_of(schema::Of<SessionSave>) {
  using Self = SessionSave;
  // The version is a field like the others and is not compared with current_save_version here. The
  // atmospheres form one payload together, so they share a single size limit.
  return schema::strict_record("SessionSave", QM_FIELD(version), QM_FIELD(world_identity), QM_FIELD(slot_id),
                               QM_FIELD(display_name), QM_FIELD(saved_at_utc), QM_FIELD(tick),
                               QM_FIELD(environment_time_offset_s), QM_FIELD(credits), QM_FIELD(owned_base_ids),
                               QM_FIELD(contract_next_sequence), QM_FIELD(contracts), QM_FIELD(players),
                               QM_FIELD(projects), QM_FIELD(atmospheres).via<BinaryPayload>());
}

Result<SessionSave> read_document(std::string_view text) { return json::read<SessionSave>(text); }

// The function-level try is there for BinaryPayload::write, which throws json::Refusal when a
// value is too large. Callers get that as an ordinary error; exceptions of other types pass
// through.
Result<std::string> write_document(const SessionSave& save) try {
  return json::write(save, json::Layout::Pretty);
} catch (json::Refusal& refusal) {
  return std::unexpected(std::move(refusal.message));
}

}  // namespace game::server::persistence
