/*
 * Looks up what a road's design says at a given distance, and how far its surfaces reach sideways.
 * Where stretches could both claim a distance, the first in the list wins.
 */
#include "roads/definition.hpp"

#include "roads/keyed.hpp"

namespace engine::roads {
namespace {

float keyed_offset_m(std::span<const RoadOffsetKey> keys, float fixed_offset_m, float distance_m) {
  return keys.empty() ? fixed_offset_m : Bracket(keys, distance_m).value_of(&RoadOffsetKey::offset_m);
}

}  // namespace

float RoadMarking::offset_at(float distance_m) const { return keyed_offset_m(offsets, offset_m, distance_m); }

float RoadLane::offset_at(float distance_m) const { return keyed_offset_m(offsets, offset_m, distance_m); }

float RoadDefinition::half_width_m() const {
  float widest_m = 0.0f;
  for (const RoadProfileKey& key : profile) {
    for (const RoadProfileSurface& surface : key.surfaces) {
      // Both edges count by magnitude, since a surface may lie wholly to one side: one from -8 to
      // -2 m reaches 8 m.
      widest_m = max_number(widest_m, max_number(std::abs(surface.left_m), std::abs(surface.right_m)));
    }
  }
  return widest_m;
}

float RoadDefinition::speed_limit_at(float distance_m) const {
  for (const RoadSpeedZone& zone : metadata.speed_zones) {
    // The end is left out, so with zones from 0 to 100 and 100 to 200 the second one holds at 100.
    if (zone.start_m <= distance_m && distance_m < zone.end_m.value_or(infinity<float>)) return zone.speed_m_s;
  }
  return metadata.design_speed_m_s;
}

RoadStructureKind RoadDefinition::structure_at(float distance_m) const {
  for (const RoadStructureSpan& span : structures) {
    // Both ends belong to the span, so where two spans touch the earlier one holds.
    if (span.start_m <= distance_m && distance_m <= span.end_m) return span.kind;
  }
  return AtGrade{};
}

}  // namespace engine::roads
