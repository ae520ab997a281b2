#pragma once

#include <algorithm>
#include <cstdint>
#include <string>
#include <vector>

#include <glm/vector_relational.hpp>

#include "planet/coordinates.hpp"
#include "world_objects/instance.hpp"
#include "worldgen/ids.hpp"

namespace engine::worldgen {

enum class BaseTier : std::uint8_t { Starter, Municipal, Regional, Heavy };

constexpr auto schema_of(schema::Of<BaseTier>) {
  return schema::enumeration("starter", "municipal", "regional", "heavy");
}

/// The grid cells that a design at a base may fill, both ends included.
struct WorkspaceBounds {
  glm::ivec3 min_cells;
  glm::ivec3 max_cells;

  bool contains(const glm::ivec3& cell) const {
    return glm::all(glm::greaterThanEqual(cell, min_cells)) && glm::all(glm::lessThanEqual(cell, max_cells));
  }

  template <std::ranges::input_range Cells>
  bool contains_all(Cells&& cells) const {
    return std::ranges::all_of(cells, [this](const glm::ivec3& cell) { return contains(cell); });
  }

  bool operator==(const WorkspaceBounds&) const = default;
};

constexpr auto schema_of(schema::Of<WorkspaceBounds>) {
  using Self = WorkspaceBounds;
  return schema::record("WorkspaceBounds", QM_FIELD(min_cells), QM_FIELD(max_cells));
}

/// A yard that players can buy and build in. Saves keep only its id; the rest follows from the world.
struct BaseDefinition {
  std::string id;
  std::string name;
  PlanetFacilityId facility_id;
  PlanetSettlementId settlement_id;
  planet::PlanetFixedPosition position;  ///< of its workshop facility, whose building stands right on it
  BaseTier tier = BaseTier::Starter;
  std::uint64_t purchase_cost_credits = 0;
  WorkspaceBounds workspace;
  std::vector<world_objects::WorldObjectInstance> objects;  ///< in the tangent frame at `position`

  bool operator==(const BaseDefinition&) const = default;
};

constexpr auto schema_of(schema::Of<BaseDefinition>) {
  using Self = BaseDefinition;
  return schema::record("BaseDefinition", QM_FIELD(id), QM_FIELD(name), QM_FIELD(facility_id), QM_FIELD(settlement_id),
                        QM_FIELD(position), QM_FIELD(tier), QM_FIELD(purchase_cost_credits), QM_FIELD(workspace),
                        QM_FIELD(objects));
}

}  // namespace engine::worldgen
