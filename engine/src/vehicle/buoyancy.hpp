#pragma once

#include <cstdint>
#include <optional>
#include <vector>

#include "vehicle/compartments.hpp"
#include "vehicle/constants.hpp"
#include "vehicle/waves.hpp"

namespace engine::vehicle {

enum class BuoyancySampleKind { SolidDisplacement, EnclosedAir };

/// The water that one cell of a vehicle displaces.
struct BuoyancySample {
  std::optional<std::uint32_t> compartment_id;  ///< of enclosed air
  std::uint32_t body = 0;
  glm::vec3 center;  ///< in the assembly frame
  float volume_m3 = 0.0f;
  float height_m = parts::cell_size_m;
  BuoyancySampleKind kind = BuoyancySampleKind::SolidDisplacement;
};

/// What keeps a design afloat.
struct BuoyancyDefinition {
  static BuoyancyDefinition derive(const BlockLayout& layout, const parts::CellIndex& body_by_cell);

  std::vector<BuoyancySample> samples;
  std::vector<CompartmentDefinition> compartments;
  float solid_displacement_m3 = 0.0f;
  float enclosed_air_m3 = 0.0f;
  std::uint32_t sealed_compartments = 0;
};

/// What the water did to a vehicle in the last tick, in the simulation frame.
struct BuoyancySummary {
  float submerged_volume_m3 = 0.0f;
  float buoyancy_force_n = 0.0f;
  glm::vec3 drag_force_local_n;
  glm::vec3 center_of_buoyancy_local_m;
};

/// A fluid to float in; water unless said otherwise.
struct BuoyancyMedium {
  float fluid_density_kg_m3 = water_density_kg_m3;
  glm::vec3 drag_coefficients{0.8f, 1.1f, 0.8f};
  float min_reference_area_m2 = 0.0001f;
};

struct SampleBuoyancyForce {
  float submerged_fraction = 0.0f;
  float submerged_volume_m3 = 0.0f;
  glm::vec3 buoyancy_force_n;
  glm::vec3 drag_force_n;
  glm::vec3 application_point;  ///< the middle of what is under water
  glm::vec3 damping_n_s_m;      ///< the drag along each axis over the speed along it
};

/// For a sample whose centre lies at `center` in the simulation frame and moves at `velocity`.
SampleBuoyancyForce sample_buoyancy_force(const BuoyancySample& sample, const glm::vec3& center,
                                          const glm::vec3& velocity, const WaveSample& wave,
                                          const BuoyancyMedium& medium = {});

}  // namespace engine::vehicle
