#pragma once

#include <cstdint>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "parts/engineering_summary.hpp"
#include "parts/logic_link.hpp"
#include "parts/placed_block.hpp"
#include "support/result.hpp"

namespace engine::parts {

/// What a player has set on the block with this anchor.
struct PartConfiguration {
  Cell block_coord;
  ByName<float> values;

  bool operator==(const PartConfiguration&) const = default;
};

constexpr auto schema_of(schema::Of<PartConfiguration>) {
  using Self = PartConfiguration;
  return schema::record("PartConfiguration", QM_FIELD(block_coord), QM_FIELD(values));
}

/// Why a link of a grid is invalid.
struct LogicLinkError {
  enum class Kind { MissingFrom, MissingTo, TypeMismatch, InvalidDirection, InputAlreadyDriven };

  Kind kind;
  LogicLink link;
  LogicType from_kind = LogicType::Number;  ///< of a type mismatch
  LogicType to_kind = LogicType::Number;
};

/// What is wrong with the link, in words that follow "logic link: ".
std::string describe(const LogicLinkError& error);

/// The design of one vehicle. Nothing in it is checked until it becomes a blueprint.
struct VehicleGrid {
  std::vector<PlacedBlock> blocks;
  std::vector<LogicLink> logic_links;
  std::vector<PartConfiguration> part_configurations;
  std::uint64_t revision = 0;

  /// The first block anchored exactly there, or null. Scans the blocks.
  const PlacedBlock* get_anchor(const Cell& coord) const;

  /// For the block that covers the cell: the player's setting, else its default, else the part's fixed parameter. Scans
  /// the blocks; `ParameterIndex` serves many questions.
  std::optional<float> part_parameter(const Cell& cell, std::string_view name) const;

  /// Whether the blocks hold together face to face without counting on reservoir volumes, and every reservoir rests on
  /// something rigid.
  bool is_connected() const;

  /// The first link that joins no two matching ports, or that drives a port which is driven already.
  Result<void, LogicLinkError> validate_logic_links() const;

  EngineeringSummary engineering_summary() const { return EngineeringSummary::of(blocks); }

  bool operator==(const VehicleGrid&) const = default;
};

constexpr auto schema_of(schema::Of<VehicleGrid>) {
  using Self = VehicleGrid;
  return schema::record("VehicleGrid", QM_FIELD(blocks), QM_FIELD(logic_links),
                        QM_FIELD(part_configurations).or_default(), QM_FIELD(revision));
}

/// `VehicleGrid::part_parameter` by block and without the scans. It borrows the grid.
class ParameterIndex {
 public:
  explicit ParameterIndex(const VehicleGrid& grid);

  std::optional<float> find(const PlacedBlock& block, std::string_view name) const;

 private:
  CellMap<const PartConfiguration*> configurations_;
};

/// Sorts the lists and sets the revision to 0, so that equal designs are equal grids however they were entered.
void canonicalize_grid(VehicleGrid& grid);

/// The sum of the parts' prices, which stops at the largest number.
std::uint64_t design_cost_credits(const VehicleGrid& grid);

}  // namespace engine::parts
