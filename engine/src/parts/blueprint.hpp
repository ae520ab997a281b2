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

/// The rules of a blueprint that a design meets even while it is being built, with the same messages: all but the name,
/// a first part and a connected whole.
Result<> validate_unfinished_design(const VehicleGrid& grid);

/// The JSON form of a blueprint's grid, which has no revision.
struct AsAuthoredGrid {
  static void read(json::Reader& reader, VehicleGrid& grid);
  static void write(json::Writer& writer, const VehicleGrid& grid);
  static json::Value describe(json::SchemaWriter& writer);
};

constexpr auto schema_of(schema::Of<VehicleBlueprint>) {
  using Self = VehicleBlueprint;
  return schema::strict_record("VehicleBlueprint", QM_FIELD(format_version), QM_FIELD(name),
                               QM_FIELD(grid).via<AsAuthoredGrid>());
}

}  // namespace engine::parts
