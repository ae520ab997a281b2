/*
 * Answers questions about a vehicle design by anchor, covered cell or parameter name, puts designs
 * into a standard order, and prices them. A parameter is settled by `ParameterIndex`, which
 * `part_parameter` builds for a single question once it has found the block.
 */
#include "parts/grid.hpp"

#include <algorithm>

#include "support/functional.hpp"

namespace engine::parts {
namespace {

/// A client may pile all its blocks on one cell, so each id is looked up once and not in every comparison.
void sort_blocks(std::vector<PlacedBlock>& blocks) {
  struct Named {
    PlacedBlock block;
    const std::string* id;
  };
  std::vector<Named> named;
  named.reserve(blocks.size());
  for (const PlacedBlock& block : blocks) named.push_back({block, &block.kind.canonical_id()});

  // Cell first, then the id's text, then the rotation. The text is compared rather than the kind's
  // number, which can depend on the order in which the catalog met the ids.
  std::ranges::stable_sort(named, [](const Named& a, const Named& b) {
    if (a.block.coord != b.block.coord) return CellOrder{}(a.block.coord, b.block.coord);
    return std::tie(*a.id, a.block.rotation) < std::tie(*b.id, b.block.rotation);
  });
  std::ranges::transform(named, blocks.begin(), &Named::block);
}

}  // namespace

const PlacedBlock* VehicleGrid::get_anchor(const Cell& coord) const {
  const auto found = std::ranges::find(blocks, coord, &PlacedBlock::coord);
  return found == blocks.end() ? nullptr : &*found;
}

std::optional<float> VehicleGrid::part_parameter(const Cell& cell, std::string_view name) const {
  for (const PlacedBlock& block : blocks) {
    const std::optional<Footprint> footprint = block.footprint();
    // The first block that covers the cell decides, even if it lacks the parameter. Blocks without
    // a footprint are passed over.
    if (footprint && footprint->bounds().contains(cell)) return ParameterIndex(*this).find(block, name);
  }
  return std::nullopt;
}

ParameterIndex::ParameterIndex(const VehicleGrid& grid) {
  // `emplace` keeps the first configuration when several name the same anchor. The pointers lead
  // into the grid's own list, which must neither change nor go away while the index is in use.
  for (const PartConfiguration& each : grid.part_configurations) configurations_.emplace(each.block_coord, &each);
}

std::optional<float> ParameterIndex::find(const PlacedBlock& block, std::string_view name) const {
  if (const PartConfiguration* const* configuration = find_value(configurations_, block.coord)) {
    // A configuration without this name falls through to the part's default. A value that is found
    // is returned as it stands, without a check against the parameter's minimum and maximum.
    if (const float* value = find_value((*configuration)->values, name)) return *value;
  }
  if (const auto* configurable = block.kind.configuration_parameter(name)) return configurable->default_value;
  return block.kind.parameter(name);
}

void canonicalize_grid(VehicleGrid& grid) {
  sort_blocks(grid.blocks);
  std::ranges::stable_sort(grid.logic_links);
  // Must be stable: of several configurations for one anchor, the first stays first, and that is
  // the one `ParameterIndex` uses.
  std::ranges::stable_sort(grid.part_configurations, CellOrder{}, &PartConfiguration::block_coord);
  grid.revision = 0;
}

std::uint64_t design_cost_credits(const VehicleGrid& grid) {
  std::uint64_t credits = 0;
  for (const PlacedBlock& block : grid.blocks) credits = saturating_add(credits, block.kind.cost_credits());
  return credits;
}

}  // namespace engine::parts
