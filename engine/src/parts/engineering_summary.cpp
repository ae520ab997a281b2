/*
 * Adds up the mass, balance, extent and part counts of a list of blocks. A first pass turns each
 * block into a solid box and collects the bounds and counts. The boxes are then gone through
 * twice, since the inertia is taken about a centre of mass that is known only after all of them
 * are summed.
 */
#include "parts/engineering_summary.hpp"

namespace engine::parts {
namespace {

struct SolidBox {
  float mass_kg;
  glm::vec3 center_m;
  glm::vec3 size_m;

  // The box's own inertia plus the parallel-axis term, for each axis. A 12 kg cube with 1 m sides,
  // 2 m away along x, gives 12 * 2/12 = 2 about x and 12 * (4 + 2/12) = 50 about y and z.
  // Regrouping the additions can change the last bits, and `==` on summaries is exact.
  glm::vec3 inertia_about(const glm::vec3& point_m) const {
    const glm::vec3 arm = squared(center_m - point_m);
    const glm::vec3 side = squared(size_m);
    return mass_kg * glm::vec3((arm.y + (side.z + side.y) / 12.0f) + arm.z, (arm.x + (side.z + side.x) / 12.0f) + arm.z,
                               (arm.x + (side.y + side.x) / 12.0f) + arm.y);
  }
};

void count(Adapter adapter, EngineeringSummary& summary) {
  using enum Adapter;
  // Each comparison adds 0 or 1. An adapter that matches none of them still raises `block_count`.
  summary.block_count += 1;
  summary.seat_count += adapter == Seat;
  summary.engine_count += adapter == Engine || adapter == ElectricMotor;
  summary.wheel_count += adapter == Wheel || adapter == WheelLarge;
  summary.hinge_count += adapter == Hinge || adapter == PoweredHinge;
  summary.slider_count += adapter == Slider || adapter == PoweredSlider;
  summary.spring_count += adapter == Spring;
  summary.pipe_count += is_pipe(adapter);
}

}  // namespace

EngineeringSummary EngineeringSummary::of(std::span<const PlacedBlock> blocks) {
  EngineeringSummary summary;
  // Without a block, the bounds would keep their inverted limits and turn up as huge, meaningless
  // corners.
  if (blocks.empty()) return summary;

  std::vector<SolidBox> boxes;
  boxes.reserve(blocks.size());
  CellBounds bounds;
  for (const PlacedBlock& block : blocks) {
    const PartDefinition& part = block.kind.definition();
    count(part.adapter, summary);
    if (const std::optional<Footprint> footprint = Footprint::of(block.coord, part, block.rotation)) {
      boxes.push_back({part.mass_kg, footprint->center_m(), footprint->size_m()});
      bounds.enclose(footprint->bounds());
      // Cells are counted per block, so a cell shared by two blocks counts twice, and a block
      // without a footprint adds none.
      summary.occupied_cell_count += footprint->cell_count();
    } else {
      boxes.push_back({part.mass_kg, cell_center_m(block.coord), glm::vec3(cell_size_m)});
      bounds.enclose({block.coord, block.coord});
    }
  }

  glm::vec3 moment;
  for (const SolidBox& box : boxes) {
    summary.mass_kg += box.mass_kg;
    moment += box.mass_kg * box.center_m;
  }
  // A design without mass has no centre to compute, and the check avoids dividing by zero.
  if (summary.mass_kg > 0.0f) summary.center_of_mass = moment / summary.mass_kg;
  for (const SolidBox& box : boxes) summary.inertia_diagonal += box.inertia_about(summary.center_of_mass);
  // The bounds hold cell centres, so half a cell is added on each side. A single block on cell 0
  // reaches from -0.25 m to 0.25 m.
  summary.bounds_min = cell_center_m(bounds.min) - cell_size_m / 2;
  summary.bounds_max = cell_center_m(bounds.max) + cell_size_m / 2;
  return summary;
}

}  // namespace engine::parts
