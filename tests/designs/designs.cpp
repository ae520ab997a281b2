/*
 * Gives tests their parts and vehicles by short name and stops at once when a name is wrong.
 */
#include "designs/designs.hpp"

#include "kit/folders.hpp"
#include "kit/results.hpp"
#include "parts/blueprint.hpp"

namespace designs {

using namespace engine::parts;

PlacedBlock block(std::string_view name, const Cell& coord, std::uint8_t rotation) {
  const BlockKind kind = BlockKind::from_canonical_id(fmt::format("core:{}", name));
  // Without this check a misspelt name would yield a block of a kind that does not exist.
  if (!kind.is_installed()) broken_invariant("there is no built-in part {}", name);
  return {coord, kind, rotation};
}

// "truck" reads tests/designs/truck.json; only the grid of the parsed blueprint is kept.
VehicleGrid load(std::string_view name) {
  const std::string text = kit::read_text(kit::source_path(fmt::format("tests/designs/{}.json", name)));
  return kit::value_of(VehicleBlueprint::from_json(text)).grid;
}

}  // namespace designs
