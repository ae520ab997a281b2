#pragma once

#include <cstdint>
#include <map>
#include <set>
#include <vector>

#include "parts/cell.hpp"
#include "support/schema.hpp"

namespace engine::vehicle {

/// A hole through which a compartment floods. It is never mended.
struct HullBreach {
  parts::Cell block;  ///< the anchor of the damaged block
  std::uint32_t compartment_id = 0;
  glm::vec3 position;  ///< in the assembly frame
  float area_m2 = 0.0f;

  bool operator==(const HullBreach&) const = default;
};

constexpr auto schema_of(schema::Of<HullBreach>) {
  using Self = HullBreach;
  return schema::record("HullBreach", QM_FIELD(block), QM_FIELD(compartment_id), QM_FIELD(position), QM_FIELD(area_m2));
}

/// What impacts have done to a hull.
struct VehicleDamageState {
  std::map<parts::Cell, float, parts::CellOrder> damaged_cells;  ///< the joules that each has taken
  std::set<parts::Cell, parts::CellOrder> breached_cells;
  std::vector<HullBreach> breaches;

  bool operator==(const VehicleDamageState&) const = default;
};

constexpr auto schema_of(schema::Of<VehicleDamageState>) {
  using Self = VehicleDamageState;
  return schema::record("VehicleDamageState", QM_FIELD(damaged_cells), QM_FIELD(breached_cells), QM_FIELD(breaches));
}

/// The water in one compartment. It never drains.
struct CompartmentFloodState {
  std::uint32_t compartment_id = 0;
  float flooded_volume_m3 = 0.0f;

  bool operator==(const CompartmentFloodState&) const = default;
};

constexpr auto schema_of(schema::Of<CompartmentFloodState>) {
  using Self = CompartmentFloodState;
  return schema::record("CompartmentFloodState", QM_FIELD(compartment_id), QM_FIELD(flooded_volume_m3));
}

}  // namespace engine::vehicle
