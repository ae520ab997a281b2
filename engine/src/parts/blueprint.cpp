/*
 * Reads, checks and writes vehicle blueprints. Placing the blocks builds an index from each cell
 * to its block's number, which catches overlaps and is then used to check the part settings. A
 * finished blueprint must also have the current version, a name, at least one part and a connected
 * grid, while an unfinished design skips those tests. Loading validates first and sorts the grid
 * afterwards; saving validates before it writes.
 */
#include "parts/blueprint.hpp"

#include "parts/cell_index.hpp"
#include "support/decimal.hpp"
#include "support/json.hpp"

namespace engine::parts {
namespace {

// Adds no members to VehicleGrid, so converting either way loses none. The separate type exists to
// have its own schema_of.
struct AuthoredGrid : VehicleGrid {};

constexpr auto schema_of(schema::Of<AuthoredGrid>) {
  using Self = AuthoredGrid;
  return schema::strict_record("AuthoredGrid", QM_FIELD(blocks), QM_FIELD(logic_links), QM_FIELD(part_configurations));
}

// Serves both as the extent of the cell index and as the limit that place() tests against.
const CellBounds global_grid{Cell(-global_grid_reach_cells), Cell(global_grid_reach_cells)};

/// Marks the block's cells with its number, unless they are outside or taken.
Result<> place(const PlacedBlock& block, std::uint32_t number, CellIndex& owners) {
  if (block.rotation >= orientation_count) {
    return failure("blueprint block {} has non-canonical orientation {}", cell_text(block.coord), block.rotation);
  }
  const std::optional<Footprint> footprint = block.footprint();
  if (!footprint) return failure("blueprint block {} footprint overflows grid coordinates", cell_text(block.coord));

  Result<> outcome;
  footprint->for_each_cell([&](const Cell& cell) {
    // The callback cannot stop the loop over the cells, so it skips the rest after the first
    // fault. Cells marked before that stay marked, but place_blocks then fails and drops the whole
    // index.
    if (!outcome) return;
    if (!global_grid.contains(cell)) {
      outcome = failure("blueprint cell {} exceeds the global grid", cell_text(cell));
    } else if (owners.find(cell)) {
      outcome = failure("blueprint has overlapping cell {}", cell_text(cell));
    } else {
      owners.set(cell, number);
    }
  });
  return outcome;
}

Result<> validate_settings(BlockKind kind, const ByName<float>& values) {
  for (const auto& [name, value] : values) {
    const PartConfigurationParameterDefinition* range = kind.configuration_parameter(name);
    if (!range) return failure("{} has no configurable parameter {}", kind.canonical_id(), name);
    // Both ends of the range are allowed. The negated form also turns away NaN, for which every
    // comparison is false.
    if (!(value >= range->minimum && value <= range->maximum)) {
      return failure("{} parameter {} is outside [{}, {}]", kind.canonical_id(), name, decimal::plain(range->minimum),
                     decimal::plain(range->maximum));
    }
  }
  return {};
}

Result<> validate_configurations(const VehicleGrid& grid, const CellIndex& owners) {
  std::vector<bool> configured(grid.blocks.size());
  for (const auto& [coord, values] : grid.part_configurations) {
    const std::optional<std::uint32_t> owner = owners.find(coord);
    // Settings must be keyed by the block's own coordinate. If a block at (0,0,0) also covers
    // (1,0,0), an entry for (1,0,0) finds the owner but is still refused.
    if (!owner || grid.blocks[*owner].coord != coord) {
      return failure("blueprint configures missing block {}", cell_text(coord));
    }
    if (configured[*owner]) return failure("blueprint configures block {} more than once", cell_text(coord));
    configured[*owner] = true;
    QM_TRY(validate_settings(grid.blocks[*owner].kind, values));
  }
  return {};
}

Result<CellIndex> place_blocks(const VehicleGrid& grid) {
  CellIndex owners(global_grid);
  // The stored number is the position in grid.blocks, so the index holds only until the blocks are
  // reordered.
  for (std::uint32_t index = 0; index < grid.blocks.size(); ++index) QM_TRY(place(grid.blocks[index], index, owners));
  return owners;
}

Result<> validate_wiring(const VehicleGrid& grid, const CellIndex& owners) {
  QM_TRY(validate_configurations(grid, owners));
  return with_context("blueprint has invalid logic link", grid.validate_logic_links());
}

}  // namespace

Result<> validate_unfinished_design(const VehicleGrid& grid) {
  const CellIndex owners = QM_TRY(place_blocks(grid));
  return validate_wiring(grid, owners);
}

void AsAuthoredGrid::read(json::Reader& reader, VehicleGrid& grid) { grid = json::read_value<AuthoredGrid>(reader); }
void AsAuthoredGrid::write(json::Writer& writer, const VehicleGrid& grid) {
  json::write_value(writer, AuthoredGrid{grid});
}
json::Value AsAuthoredGrid::describe(json::SchemaWriter& writer) { return writer.describe<AuthoredGrid>(); }

VehicleBlueprint::VehicleBlueprint(std::string design_name, VehicleGrid design)
    : name(std::move(design_name)), grid(std::move(design)) {
  // Works on the member, since design has already been moved from.
  canonicalize_grid(grid);
}

Result<VehicleBlueprint> VehicleBlueprint::from_json(std::string_view text) {
  VehicleBlueprint blueprint = QM_TRY(json::read<VehicleBlueprint>(text));
  // In the document's own order, so that the message is about the first fault in the file.
  QM_TRY(blueprint.validate());
  canonicalize_grid(blueprint.grid);
  return blueprint;
}

Result<> VehicleBlueprint::validate() const {
  if (format_version != blueprint_format_version) {
    return failure("unsupported blueprint version {} (expected {})", format_version, blueprint_format_version);
  }
  // A name made up only of whitespace counts as empty.
  if (text::trim(name).empty()) return failure("blueprint name is empty");
  if (grid.blocks.empty()) return failure("blueprint contains no parts");

  // Placement comes before the connection test, so a design that is both overlapping and
  // disconnected is reported for the overlap.
  const CellIndex owners = QM_TRY(place_blocks(grid));
  if (!grid.is_connected()) return failure("blueprint is disconnected or uses reservoir volume as a structural bridge");
  return validate_wiring(grid, owners);
}

Result<std::string> VehicleBlueprint::to_json_pretty() const {
  QM_TRY(validate());
  // Writes a copy made by the constructor, which puts the grid in canonical order even if it was
  // edited since. The copy takes the default version, which validate() has just shown to be the
  // same.
  return json::write(VehicleBlueprint(name, grid), json::Layout::Pretty);
}

}  // namespace engine::parts
