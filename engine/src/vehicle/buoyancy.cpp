/*
 * Derives the points at which water can push on a vehicle, and computes the force on one such
 * point. Solid blocks and enclosed air both become samples of one cell each, so the same force
 * function serves for both. The compartments have to be found first, because the air samples are
 * made from them.
 */
#include "vehicle/buoyancy.hpp"

namespace engine::vehicle {
namespace {

void add_solid_samples(BuoyancyDefinition& buoyancy, const BlockLayout& layout, const parts::CellIndex& body_by_cell) {
  for (const ResolvedBlock& block : layout.blocks()) {
    // The anchor's body stands for the whole block, so all its cells push on that body.
    const std::optional<std::uint32_t> body = body_by_cell.find(block.coord);
    // A fraction of 0.4 gives 0.05 m3 for each cell.
    const float volume_m3 = block.part->displacement_fraction * cell_volume_m3;
    if (!body || volume_m3 <= 0.0f) continue;
    block.cells.for_each_cell([&](const Cell& cell) {
      buoyancy.samples.push_back({.body = *body, .center = parts::cell_center_m(cell), .volume_m3 = volume_m3});
      buoyancy.solid_displacement_m3 += volume_m3;
    });
  }
}

void add_air_samples(BuoyancyDefinition& buoyancy, const CompartmentDefinition& compartment) {
  for (const Cell& cell : compartment.cells) {
    buoyancy.samples.push_back({.compartment_id = compartment.id,
                                .body = compartment.body,
                                .center = parts::cell_center_m(cell),
                                .volume_m3 = cell_volume_m3,
                                .kind = BuoyancySampleKind::EnclosedAir});
  }
  buoyancy.enclosed_air_m3 += compartment.volume_m3;
}

// An empty compartment id sorts before any number, so within a body the solid samples precede the
// air.
bool comes_before(const BuoyancySample& a, const BuoyancySample& b) {
  return std::tie(a.body, a.compartment_id, a.center.x, a.center.y, a.center.z) <
         std::tie(b.body, b.compartment_id, b.center.x, b.center.y, b.center.z);
}

}  // namespace

BuoyancyDefinition BuoyancyDefinition::derive(const BlockLayout& layout, const parts::CellIndex& body_by_cell) {
  BuoyancyDefinition buoyancy{.compartments = find_compartments(layout, body_by_cell)};
  buoyancy.sealed_compartments = static_cast<std::uint32_t>(buoyancy.compartments.size());
  add_solid_samples(buoyancy, layout, body_by_cell);
  for (const CompartmentDefinition& compartment : buoyancy.compartments) add_air_samples(buoyancy, compartment);
  if (std::ranges::any_of(layout.blocks(), [](const ResolvedBlock& block) { return block.part->seals_hull; })) {
    std::ranges::stable_sort(buoyancy.samples, comes_before);
  }
  return buoyancy;
}

SampleBuoyancyForce sample_buoyancy_force(const BuoyancySample& sample, const glm::vec3& center,
                                          const glm::vec3& velocity, const WaveSample& wave,
                                          const BuoyancyMedium& medium) {
  const float bottom_m = center.y - 0.5f * sample.height_m;
  // With a height of 0.5 m, a centre at 0 and the surface at 0.1 m, the bottom is at -0.25 m, the
  // depth 0.35 m and the fraction 0.7.
  const float depth_m = std::clamp(wave.surface_height_m - bottom_m, 0.0f, std::max(sample.height_m, 0.0f));
  const float fraction = sample.height_m > 0.0f ? depth_m / sample.height_m : 0.0f;
  const float volume_m3 = sample.volume_m3 * fraction;
  // The face of a cube with the submerged volume: 0.125 m3 gives 0.25 m2.
  const float area_m2 = std::max(std::pow(std::max(volume_m3, 0.0f), 2.0f / 3.0f), medium.min_reference_area_m2);
  const glm::vec3 through_water = velocity - wave.water_velocity();
  // Holds one factor of speed already, so multiplying by the velocity below makes the drag
  // quadratic while it still opposes the motion on each axis.
  const glm::vec3 damping =
      medium.drag_coefficients * (0.5f * medium.fluid_density_kg_m3 * fraction * area_m2) * glm::abs(through_water);
  return {.submerged_fraction = fraction,
          .submerged_volume_m3 = volume_m3,
          .buoyancy_force_n = {0.0f, gravity_m_s2 * medium.fluid_density_kg_m3 * volume_m3, 0.0f},
          .drag_force_n = -damping * through_water,
          .application_point = {center.x, bottom_m + 0.5f * depth_m, center.z},
          .damping_n_s_m = damping};
}

}  // namespace engine::vehicle
