#pragma once

#include <array>
#include <cstdint>
#include <optional>
#include <string>
#include <variant>
#include <vector>

#include "roads/spline.hpp"

// A road as it is designed. Distances run along its spline; lateral offsets are positive to the right of it.
namespace engine::roads {

inline constexpr std::string_view road_schema = "quillmarrowden.road.v1";

/// Codes below `first_marking` are what a road is built of; the rest are paint.
namespace material {
inline constexpr std::uint8_t carriageway = 0;
inline constexpr std::uint8_t shoulder = 1;
inline constexpr std::uint8_t first_marking = 5;
inline constexpr std::uint8_t plain_paint = 5;
inline constexpr std::uint8_t contrast_paint = 6;
inline constexpr std::uint8_t none = 255;
}  // namespace material

/// One band of a cross-section. Its height above the spline runs straight from edge to edge.
struct RoadProfileSurface {
  float left_m = 0.0f;
  float right_m = 0.0f;
  float left_height_m = 0.0f;
  float right_height_m = 0.0f;
  std::uint8_t material = material::carriageway;
  bool drivable = true;

  bool operator==(const RoadProfileSurface&) const = default;
};

/// The cross-section at one distance.
struct RoadProfileKey {
  std::vector<RoadProfileSurface> surfaces;  ///< left to right, without gaps
  float blend_width_m = 0.0f;                ///< how far beyond the edges the terrain leans toward the road
  float distance_m = 0.0f;
  std::uint8_t road_class = 0;

  bool operator==(const RoadProfileKey&) const = default;
};

/// Where the centre of a lane or a marking lies at one distance.
struct RoadOffsetKey {
  float distance_m = 0.0f;
  float offset_m = 0.0f;

  bool operator==(const RoadOffsetKey&) const = default;
};

/// How a broken line alternates between paint and gaps.
struct RoadDashPattern {
  float dash_m = 0.0f;
  float gap_m = 0.0f;
  float phase_m = 0.0f;

  bool operator==(const RoadDashPattern&) const = default;
};

/// A painted line.
struct RoadMarking {
  std::vector<RoadOffsetKey> offsets;
  std::optional<RoadDashPattern> dash;
  std::optional<float> end_m;  ///< none: the end of the road, here as in lanes and zones
  float offset_m = 0.0f;       ///< holds when there are no `offsets`
  float width_m = 0.0f;
  float thickness_m = 0.0f;
  float start_m = 0.0f;
  std::uint8_t material = material::plain_paint;

  float offset_at(float distance_m) const;

  bool operator==(const RoadMarking&) const = default;
};

/// A strip for traffic in one direction.
struct RoadLane {
  std::string id;  ///< unique in the whole network
  std::vector<RoadOffsetKey> offsets;
  std::optional<float> end_m;
  float offset_m = 0.0f;  ///< holds when there are no `offsets`
  float width_m = 0.0f;
  float start_m = 0.0f;
  bool reversed = false;  ///< driven from its end to its start

  float offset_at(float distance_m) const;

  bool operator==(const RoadLane&) const = default;
};

/// A stretch whose speed limit is not the design speed.
struct RoadSpeedZone {
  std::optional<float> end_m;
  float start_m = 0.0f;
  float speed_m_s = 0.0f;

  bool operator==(const RoadSpeedZone&) const = default;
};

/// Limits on the vehicles that may use a road.
struct RoadRestrictions {
  std::optional<float> maximum_width_m;
  std::optional<float> maximum_height_m;
  std::optional<float> maximum_gross_mass_kg;
  std::optional<float> maximum_axle_load_kg;

  bool operator==(const RoadRestrictions&) const = default;
};

/// What traffic needs to know of a road. Roads that name the same node meet there.
struct RoadMetadata {
  std::vector<RoadSpeedZone> speed_zones;
  std::string start_node;
  std::string end_node;
  std::vector<RoadLane> lanes;
  RoadRestrictions restrictions;
  float design_speed_m_s = 0.0f;
  std::uint8_t standard_code = 0;
  std::uint8_t road_class = 0;
  std::uint8_t surface = material::carriageway;

  bool operator==(const RoadMetadata&) const = default;
};

/// Joins the exit of one lane to the entry of another, which may belong to a different road.
struct RoadLaneConnector {
  std::string id;
  std::string from_lane;
  std::string to_lane;
  std::array<std::uint8_t, 3> codes{};  ///< carried, never read

  bool operator==(const RoadLaneConnector&) const = default;
};

/// On the ground, which the road shapes.
struct AtGrade {
  bool operator==(const AtGrade&) const = default;
};

/// On a deck that stands on pairs of piers.
struct Bridge {
  float deck_thickness_m = 0.0f;
  float pier_spacing_m = 0.0f;

  bool operator==(const Bridge&) const = default;
};

/// Between two walls and under a roof, through whatever ground lies there.
struct Walled {
  float wall_height_m = 0.0f;
  float wall_thickness_m = 0.0f;

  bool operator==(const Walled&) const = default;
};

using RoadStructureKind = std::variant<AtGrade, Bridge, Walled>;

/// A stretch that is carried by a structure.
struct RoadStructureSpan {
  RoadStructureKind kind;
  float start_m = 0.0f;
  float end_m = 0.0f;

  bool operator==(const RoadStructureSpan&) const = default;
};

/// One road. Its keys, zones and spans ascend by distance.
struct RoadDefinition {
  std::string schema{road_schema};
  std::string id;
  std::string name;
  SplineDefinition spline;
  std::vector<RoadProfileKey> profile;
  std::vector<RoadMarking> markings;
  RoadMetadata metadata;
  std::vector<RoadLaneConnector> connectors;
  std::vector<RoadStructureSpan> structures;

  /// Every rule that can be checked without knowing the length of the spline.
  Result<> validate() const;

  /// The farthest that any surface lies from the spline.
  float half_width_m() const;

  float speed_limit_at(float distance_m) const;
  RoadStructureKind structure_at(float distance_m) const;

  bool operator==(const RoadDefinition&) const = default;
};

}  // namespace engine::roads
