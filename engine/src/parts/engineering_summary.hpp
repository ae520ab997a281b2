#pragma once

#include <cstdint>
#include <span>

#include "parts/placed_block.hpp"

namespace engine::parts {

/// The figures of a design, in metres and kilograms in the vehicle's frame. Each block counts as a solid box.
struct EngineeringSummary {
  float mass_kg = -0.0f;  ///< the empty sum
  glm::vec3 center_of_mass;
  glm::vec3 inertia_diagonal;  ///< about the centre of mass
  glm::vec3 bounds_min;
  glm::vec3 bounds_max;
  std::uint32_t block_count = 0;
  std::uint32_t occupied_cell_count = 0;
  std::uint32_t seat_count = 0;
  std::uint32_t engine_count = 0;
  std::uint32_t wheel_count = 0;
  std::uint32_t hinge_count = 0;
  std::uint32_t slider_count = 0;
  std::uint32_t spring_count = 0;
  std::uint32_t pipe_count = 0;

  /// Sums run in the order of the blocks. A block without a footprint weighs on its anchor cell.
  static EngineeringSummary of(std::span<const PlacedBlock> blocks);

  bool operator==(const EngineeringSummary&) const = default;
};

constexpr auto schema_of(schema::Of<EngineeringSummary>) {
  using Self = EngineeringSummary;
  return schema::record("EngineeringSummary", QM_FIELD(mass_kg), QM_FIELD(center_of_mass), QM_FIELD(inertia_diagonal),
                        QM_FIELD(bounds_min), QM_FIELD(bounds_max), QM_FIELD(block_count),
                        QM_FIELD(occupied_cell_count), QM_FIELD(seat_count), QM_FIELD(engine_count),
                        QM_FIELD(wheel_count), QM_FIELD(hinge_count), QM_FIELD(slider_count), QM_FIELD(spring_count),
                        QM_FIELD(pipe_count));
}

}  // namespace engine::parts
