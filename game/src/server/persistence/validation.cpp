/*
 * Decides whether a whole save is fit to write or to use, and stops at the first rule it breaks.
 * SessionSave::validate compares the header with this game's version and planet and with the
 * expected slot, bounds the list lengths, then walks the lists. Labels travel with the values so
 * that an error names the field. Uniqueness is tested by inserting keys into sets, some of them
 * views into the save, which stays unchanged meanwhile. Nothing is corrected here: a save passes
 * as it stands or fails.
 */
#include "server/persistence/validation.hpp"

#include <set>

#include "planet/canonical.hpp"
#include "planet/tiles.hpp"
#include "server/persistence/rules.hpp"
#include "support/text.hpp"
#include "support/utc.hpp"

namespace game::server::persistence {
namespace {

// Counts characters after trimming, not bytes, so a name in a multi-byte script has the same room.
constexpr std::size_t max_display_name_characters = 80;
// Patch centers are mapped to tiles of this level to find duplicates, so changing it can change
// which saves pass.
constexpr std::uint8_t saved_patch_level = 7;

/// Three centuries. The environment clock is a single-precision number, and must stay far from infinity.
constexpr double max_time_offset_s = 1e10;

Result<> validate_header(const SessionSave& save, std::string_view expected_slot_id) {
  if (save.version != current_save_version) {
    return failure("save version {} does not match current version {}", save.version, current_save_version);
  }
  const network::PlanetFingerprint& canonical = planet::canonical_planet_identity().fingerprint;
  if (save.world_identity.planet != canonical) {
    return failure("saved planet fingerprint {} does not match embedded canonical planet {}",
                   to_hex(save.world_identity.planet), to_hex(canonical));
  }
  if (save.slot_id != expected_slot_id) {
    return failure("save declares slot {}, expected {}", text::quoted(save.slot_id), text::quoted(expected_slot_id));
  }
  QM_TRY(validate_display_name(save.display_name));
  QM_TRY(with_context("invalid save timestamp", UtcTime::from_rfc3339(save.saved_at_utc)));
  // This has to come before the range test: a comparison with NaN is false, so NaN would slip past
  // the test against 1e10. Exactly 1e10 passes, with either sign.
  QM_TRY(finite_f64("environment time offset", save.environment_time_offset_s));
  if (std::abs(save.environment_time_offset_s) > max_time_offset_s)
    return failure("environment time offset is out of range");
  return {};
}

Result<> validate_unique_strings(std::string_view label, const std::vector<std::string>& values) {
  std::set<std::string_view> seen;
  for (const std::string& value : values) {
    QM_TRY(validate_nonempty_string(label, value));
    // The insertion reports false for a value already present, so the list a, b, a fails at its
    // third entry.
    if (!seen.insert(value).second) return failure("duplicate {} {}", label, text::quoted(value));
  }
  return {};
}

Result<> validate_contract(const contracts::Contract& contract, std::uint64_t seed) {
  QM_TRY(with_context("invalid contract " + text::quoted(contract.id), contract.validate(seed)));
  const std::pair<std::string_view, float> numbers[] = {
      {"contract cargo mass", contract.cargo_mass_kg},
      {"contract access difficulty", contract.access_difficulty},
      {"contract soft deadline", contract.soft_deadline_s},
      {"contract elapsed time", contract.elapsed_active_s},
      {"contract offer lifetime", contract.offer_lifetime_s},
      {"contract offer age", contract.offer_age_s},
      {"contract respawn delay", contract.respawn_delay_s},
      {"contract respawn remaining", contract.respawn_remaining_s},
      {"contract distance", contract.distance_km},
  };
  for (const auto& [label, number] : numbers) QM_TRY(finite_nonnegative_f32(label, number));
  // Access difficulty is in the table above as well; being a share, it must pass this second check
  // too.
  QM_TRY(finite_share_f32("contract access difficulty", contract.access_difficulty));

  const std::pair<std::string_view, std::string_view> texts[] = {
      {"contract id", contract.id},
      {"contract title", contract.title},
      {"contract summary", contract.summary},
      {"contract cargo name", contract.cargo_name},
      {"contract pickup name", contract.pickup.name},
      {"contract destination name", contract.destination.name},
  };
  for (const auto& [label, value] : texts) QM_TRY(validate_nonempty_string(label, value));
  QM_TRY(validate_planet_position("contract pickup position", contract.pickup.position));
  return validate_planet_position("contract destination position", contract.destination.position);
}

Result<> validate_contracts(const SessionSave& save) {
  std::set<std::string_view> ids;
  for (const contracts::Contract& contract : save.contracts) {
    QM_TRY(validate_contract(contract, save.world_identity.simulation_seed));
    if (!ids.insert(contract.id).second) return failure("duplicate contract id {}", text::quoted(contract.id));
  }
  return {};
}

Result<> validate_players(const std::vector<SavedPlayer>& players) {
  std::set<std::string_view> subjects;
  for (const SavedPlayer& player : players) {
    QM_TRY(validate_account_subject("player account subject", player.account_subject));
    // The subject identifies a player in the save, so one account may appear once. Whether the
    // player's active vehicle exists is left to validate_projects, which gathers the vehicle ids.
    if (!subjects.insert(player.account_subject).second) {
      return failure("duplicate saved player account subject {}", text::quoted(player.account_subject));
    }
    QM_TRY(validate_planet_position("player position", player.position));
    QM_TRY(finite_array("player local velocity", player.velocity_local_m_s));
    QM_TRY(finite_f32("player local facing yaw", player.facing_yaw_local_rad));
  }
  return {};
}

Result<> validate_projects(const SessionSave& save) {
  std::set<std::uint64_t> ids;
  for (const SavedProject& project : save.projects) {
    QM_TRY(validate_account_subject("project account subject", project.account_subject));
    QM_TRY(validate_nonempty_string("project name", project.project_name));
    QM_TRY(validate_nonempty_string("project base id", project.base_id));
    // The id test runs first, so an unfit id never enters the set. Two projects with one id fail
    // at the second, with the same message as an unfit id.
    if (!is_vehicle_id(project.vehicle_id) || !ids.insert(project.vehicle_id).second) {
      return failure("invalid or duplicate vehicle id {}", project.vehicle_id);
    }
    QM_TRY(validate_grid(project.grid));
    if (project.simulation) QM_TRY(validate_simulation(*project.simulation));
  }
  // This waits until every project has given its id, since a player may refer to a vehicle from
  // anywhere in the list. A player without an active vehicle passes.
  for (const SavedPlayer& player : save.players) {
    if (player.active_vehicle_id && !ids.contains(*player.active_vehicle_id)) {
      return failure("player {} references missing vehicle {}", text::quoted(player.account_subject),
                     *player.active_vehicle_id);
    }
  }
  return {};
}

Result<> validate_atmospheres(const std::vector<atmosphere::CoupledAtmosphereCheckpoint>& checkpoints) {
  QM_TRY(bounded_len("atmosphere patches", checkpoints.size()));
  std::set<planet::PlanetTileId> tiles;
  for (const atmosphere::CoupledAtmosphereCheckpoint& checkpoint : checkpoints) {
    QM_TRY(with_context("invalid atmosphere patch center", checkpoint.center.validate()));
    QM_TRY(with_context("invalid atmosphere checkpoint", checkpoint.validate()));
    // Two patches with different centers still clash when both centers fall in one tile, so the
    // tile is compared, not the coordinates. The center was validated above, before the conversion
    // uses it.
    const planet::PlanetTileId tile = QM_TRY(with_context(
        "invalid atmosphere patch tile", planet::PlanetTileId::from_geodetic(checkpoint.center, saved_patch_level)));
    if (!tiles.insert(tile).second) return failure("save contains duplicate atmosphere patch tiles");
  }
  return {};
}

}  // namespace

Result<> SessionSave::validate(std::string_view expected_slot_id) const {
  QM_TRY(validate_header(*this, expected_slot_id));
  // Counts are bounded before the lists are walked, so an oversized save is refused without work
  // on its entries. Atmospheres bound their own count.
  QM_TRY(bounded_len("owned bases", owned_base_ids.size()));
  QM_TRY(bounded_len("contracts", contracts.size()));
  QM_TRY(bounded_len("players", players.size()));
  QM_TRY(bounded_len("projects", projects.size()));
  QM_TRY(validate_unique_strings("owned base id", owned_base_ids));
  QM_TRY(validate_contracts(*this));
  QM_TRY(validate_players(players));
  QM_TRY(validate_projects(*this));
  return validate_atmospheres(atmospheres);
}

Result<> validate_display_name(std::string_view name) {
  const std::string_view trimmed = text::trim(name);
  // The trimmed text is only measured: outer spaces do not count, but the caller's name keeps
  // them. Blank names fail, 80 characters pass and 81 do not.
  if (trimmed.empty() || text::character_count(trimmed) > max_display_name_characters) {
    return failure("save name must be between 1 and {} characters", max_display_name_characters);
  }
  if (text::has_control_characters(trimmed)) return failure("save name cannot contain control characters");
  return {};
}

Result<> validate_grid(const parts::VehicleGrid& grid) {
  QM_TRY(bounded_len("grid blocks", grid.blocks.size()));
  QM_TRY(bounded_len("grid logic links", grid.logic_links.size()));
  QM_TRY(bounded_len("grid part configurations", grid.part_configurations.size()));

  std::set<parts::Cell, parts::CellOrder> anchors, configured;
  for (const parts::PlacedBlock& block : grid.blocks) {
    // Blocks come before configurations because those are looked up in this set of anchors below.
    // Only anchor cells are compared.
    if (!anchors.insert(block.coord).second) return failure("vehicle grid contains duplicate block anchors");
  }
  for (const auto& [cell, values] : grid.part_configurations) {
    if (!anchors.contains(cell)) return failure("part configuration references a missing block");
    // A block may have one configuration or none; a second for the same cell would leave its
    // values ambiguous.
    if (!configured.insert(cell).second) return failure("vehicle grid contains duplicate part configurations");
    QM_TRY(bounded_len("part configuration values", values.size()));
    for (const auto& [name, value] : values) {
      QM_TRY(validate_nonempty_string("part configuration key", name));
      QM_TRY(finite_f32("part configuration value", value));
    }
  }
  return {};
}

}  // namespace game::server::persistence
