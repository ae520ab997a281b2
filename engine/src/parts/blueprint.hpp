#pragma once

#include <cstdint>
#include <string>
#include <string_view>

#include "parts/grid.hpp"
#include "support/result.hpp"

namespace engine::parts {

inline constexpr std::uint32_t blueprint_format_version = 1;

/// No cell of a blueprint lies further than this from the origin along any axis.
inline constexpr std::int32_t global_grid_reach_cells = 31;

/// A named design, as a player keeps it. Its grid is in canonical order.
struct VehicleBlueprint {
  std::uint32_t format_version = blueprint_format_version;
  std::string name;
  VehicleGrid grid;

  VehicleBlueprint() = default;

  /// Takes any grid: only `validate` judges it.
  VehicleBlueprint(std::string design_name, VehicleGrid design);

  /// A valid blueprint, or why the document is none.
  static Result<VehicleBlueprint> from_json(std::string_view text);

  /// The message of the first rule broken, worded for the player.
  Result<> validate() const;

  /// Only a valid blueprint is written.
  Result<std::string> to_json_pretty() const;

  bool operator==(const VehicleBlueprint&) const = default;
};

}  // namespace engine::parts
