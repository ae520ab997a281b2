/*
 * Links logic ports by throwing dice, so that the same grid and the same throws give the same
 * wiring.
 */
#include "designs/random_designs.hpp"

#include <algorithm>

#include "parts/ports.hpp"

namespace designs {

using namespace engine::parts;

void wire_at_random(VehicleGrid& grid, Dice& dice) {
  constexpr int attempts = 20;
  std::vector<LogicPort> ports;
  for (const PlacedBlock& block : grid.blocks) {
    std::ranges::move(logic_ports(block.kind, block.coord, block.rotation), std::back_inserter(ports));
  }
  // Without ports this loop does not run, so `pick` is not asked to choose from an empty list.
  for (const LogicPort& to : ports) {
    // The first fitting pick is linked. A port without one in 20 tries stays unlinked, which keeps
    // the loop finite.
    for (int attempt = 0; attempt < attempts; ++attempt) {
      const LogicPort from = dice.pick(ports);
      if (from.kind != to.kind || !directions_permit_link(from.kind, from.direction, to.direction)) continue;
      grid.logic_links.push_back({from.key, to.key});
      break;
    }
  }
}

}  // namespace designs
