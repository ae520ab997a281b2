/*
 * Turns a road definition into a compiled road, and refuses one that does not fit its own spline.
 * Rules that need no length are checked first, then the spline is built, and only then are lanes,
 * markings, zones and structure spans held against the real length. The reach figures worked out
 * at the end are upper bounds taken over the whole road. Stations pair a point of the spline with
 * the cross-section at the same distance.
 */
#include "roads/compiled_road.hpp"

#include "support/text.hpp"

namespace engine::roads {
namespace {

// Checks lie at most 2 m apart: a varying strip of 9 m gets ceil(4.5) = 5 steps of 1.8 m, and so 6
// checks.
constexpr float fit_checks_per_m = 0.5f;
constexpr float centreline_points_per_m = 0.125f;

/// The first checked distance at which a lane or a marking does not fit the cross-section.
template <class Strip, class Fits>
std::optional<float> first_misfit_m(const CompiledRoad& road, const Strip& strip, Fits fits) {
  const float span_m = strip.end_m.value_or(road.length_m()) - strip.start_m;
  const bool varies = road.definition.profile.size() > 1 || strip.offsets.size() > 1;
  // With one profile key and at most one offset key nothing changes along the strip, so a single
  // check at its start stands for all of it.
  const auto steps = varies ? saturating_cast<std::uint32_t>(std::ceil(span_m * fit_checks_per_m)) : 0;
  // The counter is wider than `steps`, so the loop still ends when the count saturates at the
  // largest 32-bit value.
  for (std::uint64_t step = 0; step <= steps; ++step) {
    const float distance_m =
        strip.start_m + span_m * static_cast<float>(step) / static_cast<float>(std::max(steps, 1u));
    if (!(road.section_at(distance_m).*fits)(strip)) return distance_m;
  }
  return std::nullopt;
}

/// Whether a marking or a zone starts or ends beyond the road.
template <class Stretch>
bool overruns(const Stretch& stretch, const CompiledRoad& road) {
  // An absent end compares as less than any number, so an open stretch passes the second test.
  return stretch.start_m > road.length_m() || stretch.end_m > road.length_m();
}

Result<> check_lanes(const CompiledRoad& road) {
  for (const RoadLane& lane : road.definition.metadata.lanes) {
    // A lane that starts exactly at the end of the road is refused, whereas `overruns` lets a
    // marking or a zone start there.
    if (lane.start_m >= road.length_m() || lane.end_m > road.length_m()) {
      return failure("road lane {} lies beyond the spline", text::quoted(lane.id));
    }
    if (const auto distance_m = first_misfit_m(road, lane, &CrossSection::profile_supports_lane)) {
      return failure("road lane {} leaves a drivable profile at {:.2f} m", text::quoted(lane.id), *distance_m);
    }
  }
  return {};
}

Result<> check_markings(const CompiledRoad& road) {
  for (std::size_t index = 0; index < road.definition.markings.size(); ++index) {
    const RoadMarking& marking = road.definition.markings[index];
    if (overruns(marking, road)) return failure("road marking {} lies beyond the spline end", index);
    if (const auto distance_m = first_misfit_m(road, marking, &CrossSection::holds_marking)) {
      return failure("road marking {} leaves the profile at {:.2f} m", index, *distance_m);
    }
  }
  return {};
}

Result<> check_against_length(const CompiledRoad& road) {
  const RoadDefinition& definition = road.definition;
  QM_TRY(check_lanes(road));
  // Keys ascend by distance, so the last one speaks for all of them. The profile must hold at
  // least one.
  if (definition.profile.back().distance_m > road.length_m()) {
    return failure("road profile key lies beyond the spline end");
  }
  QM_TRY(check_markings(road));

  const auto& zones = definition.metadata.speed_zones;
  for (std::size_t index = 0; index < zones.size(); ++index) {
    if (overruns(zones[index], road)) return failure("road speed zone {} lies beyond the spline end", index);
  }
  if (!definition.structures.empty() && definition.structures.back().end_m > road.length_m()) {
    return failure("road structure span lies beyond the spline end");
  }
  return {};
}

// The two maxima may come from different keys: 6 m of half width at one and 10 m of blend at
// another give 16 m, even if no single section reaches that far.
float influence_of(const RoadDefinition& road) {
  float widest_blend_m = 0.0f;
  for (const RoadProfileKey& key : road.profile) widest_blend_m = std::max(widest_blend_m, key.blend_width_m);
  return road.half_width_m() + widest_blend_m;
}

/// Heights count because the road's up axis leans wherever it climbs or rolls.
float overhang_of(const RoadDefinition& road) {
  float highest_m = 0.0f;
  for (const RoadProfileKey& key : road.profile) {
    for (const RoadProfileSurface& surface : key.surfaces) {
      highest_m = std::max({highest_m, std::abs(surface.left_height_m), std::abs(surface.right_height_m)});
    }
  }
  float thickest_wall_m = 0.0f;
  for (const RoadStructureSpan& span : road.structures) {
    if (const auto* walled = std::get_if<Walled>(&span.kind)) {
      thickest_wall_m = std::max(thickest_wall_m, walled->wall_thickness_m);
    }
  }
  // Heights of up to 0.2 m and walls 0.5 m thick give 0.2 + 0.5 + 0.1 = 0.8 m.
  return highest_m + thickest_wall_m + culling_slack_m;
}

}  // namespace

Result<CompiledRoad> CompiledRoad::compile(RoadDefinition definition) {
  QM_TRY(definition.validate());
  // The spline is built from the definition before that is moved into the road.
  SplineCache spline = QM_TRY(SplineCache::build(definition.spline));

  CompiledRoad road{std::move(definition), std::move(spline)};
  QM_TRY(check_against_length(road));
  road.influence_m = influence_of(road.definition);
  road.half_width_m = road.definition.half_width_m();
  road.overhang_m = overhang_of(road.definition);
  // The road lays its whole surface until `compile_junctions` trims the ends that meet others.
  road.surface_end_m = road.length_m();
  return road;
}

RoadStation CompiledRoad::station_at(const SplineCache::Place& place) const {
  const SplineSample sample = spline.evaluate(place);
  // Taking the section at the sample's own distance keeps both halves of the station on the same
  // cut.
  return {sample, section_at(sample.distance_m)};
}

glm::vec3 CompiledRoad::lane_position_at(const RoadLane& lane, float distance_m) const {
  return station_at(distance_m).point(lane.offset_at(distance_m));
}

std::vector<glm::vec2> CompiledRoad::centreline_xz() const {
  // A road of 20 m gives ceil(2.5) = 3 steps, and so 4 points about 6.67 m apart.
  const auto steps = saturating_cast<std::size_t>(std::ceil(length_m() * centreline_points_per_m));
  std::vector<glm::vec2> points(steps + 1);
  for (std::size_t step = 0; step <= steps; ++step) {
    // The share is exactly 1 at the last step, which puts the last point on the end of the spline.
    // The length must be above zero, or this would divide 0 by 0.
    points[step] = xz(spline.position_at(static_cast<float>(step) / static_cast<float>(steps) * length_m()));
  }
  return points;
}

}  // namespace engine::roads
