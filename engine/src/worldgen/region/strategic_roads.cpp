/*
 * Turns the parts of a road link that pass near a site into road definitions in the site's frame.
 * Each section of the link is first cut into runs of polyline points around the vicinity.
 * `LinkBuilder` then makes one road of each run: it samples the ground, fits a spline within the
 * permitted grade, and places bridges or underpasses where the link crosses another. Ends of the
 * link that belong to a compiled city take their node and position from that city's gateway, so
 * that the two networks join.
 */
#include "worldgen/region/strategic_roads.hpp"

#include <algorithm>

#include "roads/alignment.hpp"
#include "worldgen/ground.hpp"

namespace engine::worldgen {
namespace {

namespace material = roads::material;

constexpr float longest_step_m = 96.0f;
constexpr float blend_width_m = 5.0f;
constexpr std::uint8_t strategic_profile_class = 3;

// A crossing belongs to a run only if the run's spline passes within this horizontal distance of
// it. Others lie on a different run of the same link.
constexpr float crossing_reach_m = 50.0f;
constexpr float structure_half_length_m = 18.0f;
constexpr roads::Bridge crossing_bridge{.deck_thickness_m = 1.2f, .pier_spacing_m = 24.0f};
constexpr roads::Walled crossing_underpass{.wall_height_m = 5.5f, .wall_thickness_m = 0.6f};

struct MarkingStyle {
  std::uint8_t paint;
  std::optional<roads::RoadDashPattern> dash;
};

// A section's `marking_style` indexes this table directly, so each style in use needs an entry
// here, and reordering the entries changes existing roads.
constexpr MarkingStyle marking_styles[] = {
    {material::plain_paint, roads::RoadDashPattern{.dash_m = 4.0f, .gap_m = 6.0f}},
    {material::contrast_paint, std::nullopt},
    {material::plain_paint, roads::RoadDashPattern{.dash_m = 3.0f, .gap_m = 9.0f}},
};

/// The polyline points that one road is made from.
struct StrategicRoadRun {
  // `first` and `last` are indices into the link's polyline, both included, and `first` is below
  // `last`.
  std::size_t section;
  std::size_t first;
  std::size_t last;
};

// Takes each point in the vicinity with its neighbours on either side, so that a road runs on past
// the edge, and merges runs that share a point. In a section from 0 to 10 with points 4, 5 and 8
// inside, points 4 and 5 give 3-5 and 4-6, which merge into 3-6, while 8 starts a new run, 7-9.
std::vector<StrategicRoadRun> runs_through(const Vicinity& vicinity, const PlanetTransportLink& link) {
  std::vector<StrategicRoadRun> runs;
  for (std::size_t section = 0; section < link.sections.size(); ++section) {
    const std::size_t first = link.sections[section].start_index;
    // The saturating subtraction keeps an empty polyline from wrapping round to a huge index;
    // `last` is then 0 and the section is skipped.
    const std::size_t last =
        std::min<std::size_t>(link.sections[section].end_index, saturating_sub(link.polyline.size(), 1));
    if (last <= first) continue;

    for (std::size_t point = first; point <= last; ++point) {
      if (!vicinity.holds(link.polyline[point])) continue;
      // Raising `point` to `first + 1` before subtracting keeps the run inside its section and
      // avoids going below zero at point 0.
      const StrategicRoadRun around{section, std::max(point, first + 1) - 1, std::min(point + 1, last)};
      if (!runs.empty() && runs.back().section == section && around.first <= runs.back().last) {
        runs.back().last = around.last;
      } else {
        runs.push_back(around);
      }
    }
  }
  return runs;
}

/// Makes the roads of one link.
class LinkBuilder {
 public:
  LinkBuilder(const PlanetTransportLink& link, const StrategicRoadSite& site) : link_(link), site_(site) {}

  roads::RoadDefinition road_of(const StrategicRoadRun& run) const {
    const PlanetNationalRoadSection& section = link_.sections[run.section];
    const RoadClassStandard& standard = section.standard;
    // The point range is part of the id, so several runs of one section stay distinct. It also
    // means that a different vicinity can give the same stretch of road another id.
    const std::string id =
        fmt::format("planet:road:{:016x}:{}:{}-{}", link_.id.value, run.section, run.first, run.last);
    const float lane_m = standard.lane_width_m;
    const auto& [paint, dash] = marking_styles[section.marking_style];

    roads::RoadDefinition road{
        .id = id,
        .name = fmt::format("Strategic road {:016X}", link_.id.value),
        .spline = {roads::engineered_knots(ground_along(run), standard.max_grade)},
        .profile = {cross_section(standard)},
        .markings = {{.dash = dash, .width_m = 0.12f, .thickness_m = 0.018f, .material = paint}},
        .metadata = {
            .start_node = node_at(run.first),
            .end_node = node_at(run.last),
            .lanes = {{.id = id + ":lane:forward", .offset_m = lane_m / 2, .width_m = lane_m},
                      {.id = id + ":lane:reverse", .offset_m = -lane_m / 2, .width_m = lane_m, .reversed = true}},
            .design_speed_m_s = standard.design_speed_m_s,
            .standard_code = section.traffic_flag,
            .road_class = link_.road_class}};
    // Structures are placed by distance along the spline, so the spline has to be in the
    // definition already.
    road.structures = without_overlaps(crossing_structure_spans(road.spline));
    return road;
  }

 private:
  static roads::RoadProfileKey cross_section(const RoadClassStandard& standard) {
    // Offsets are measured from the centre line. A 3.5 m lane with a 1.5 m shoulder gives a
    // carriageway from -3.5 to 3.5 m and shoulders out to 5 m on both sides.
    const float lane_m = standard.lane_width_m, edge_m = lane_m + standard.shoulder_width_m;
    return {.surfaces = {{.left_m = -edge_m, .right_m = -lane_m, .material = material::shoulder},
                         {.left_m = -lane_m, .right_m = lane_m, .material = material::carriageway},
                         {.left_m = lane_m, .right_m = edge_m, .material = material::shoulder}},
            .blend_width_m = blend_width_m,
            .road_class = strategic_profile_class};
  }

  /// The gateway that stands in for a polyline point, when that is an end of the link and its city is at the site.
  const PlanetTransportGateway* gateway_at(std::size_t point) const {
    if (point != 0 && point + 1 != link_.polyline.size()) return nullptr;
    const PlanetSettlementId settlement = point == 0 ? link_.settlement_a : link_.settlement_b;
    const auto city = std::ranges::find(site_.cities, settlement, &CompiledPlanetCity::settlement_id);
    if (city == site_.cities.end()) return nullptr;
    const auto gateway = std::ranges::find(city->gateways, link_.id, &PlanetTransportGateway::link_id);
    return gateway == city->gateways.end() ? nullptr : &*gateway;
  }

  // The name depends on the link and the point but not on the section, so two roads that meet at a
  // polyline point share a node.
  std::string node_at(std::size_t point) const {
    const PlanetTransportGateway* gateway = gateway_at(point);
    return gateway ? gateway->node_id : fmt::format("planet:road-node:{:016x}:{}", link_.id.value, point);
  }

  // Uses the same gateway as `node_at`, so that a road's end lies where its node does.
  glm::vec3 position_at(std::size_t point) const {
    const PlanetTransportGateway* gateway = gateway_at(point);
    return gateway ? gateway->position : terrain_point(site_.frame, link_.polyline[point]);
  }

  /// The run's points, with enough between them to follow the terrain.
  std::vector<glm::vec3> ground_along(const StrategicRoadRun& run) const {
    std::vector<glm::vec3> points{position_at(run.first)};
    for (std::size_t point = run.first + 1; point <= run.last; ++point) {
      // `from` is a copy, because adding points may reallocate the vector that it came from.
      const glm::vec3 from = points.back(), to = position_at(point);
      // Steps are counted by horizontal distance. A leg of 250 m gets 3 steps and so two points
      // between its ends, about 83 m apart; one of 96 m or less gets none.
      const int steps = saturating_cast<int>(std::ceil(glm::length(xz(to - from)) / longest_step_m));
      for (int step = 1; step < steps; ++step) {
        const float share = static_cast<float>(step) / static_cast<float>(steps);
        glm::vec3& between = points.emplace_back(from * (1.0f - share) + to * share);
        // Interpolation gives only the straight line between the ends, so the height is taken from
        // the terrain, unless the point has no latitude and longitude.
        between.y = terrain_height_under(site_.frame, between).value_or(between.y);
      }
      points.push_back(to);
    }
    return points;
  }

  /// Both roads of a crossing get the same structure.
  std::vector<roads::RoadStructureSpan> crossing_structure_spans(const roads::SplineDefinition& definition) const {
    const auto is_ours = [&](const PlanetTransportCrossing& crossing) {
      return crossing.link_a == link_.id || crossing.link_b == link_.id;
    };
    // Building the spline cache is needless for a link without crossings, so that is ruled out
    // first.
    if (std::ranges::none_of(site_.crossings, is_ours)) return {};
    const auto spline = roads::SplineCache::build(definition);
    if (!spline) return {};

    std::vector<roads::RoadStructureSpan> spans;
    for (const PlanetTransportCrossing& crossing : site_.crossings) {
      if (!is_ours(crossing)) continue;
      const glm::vec3 place =
          site_.frame.fixed_to_local_f32(must(crossing.position.to_fixed(), "a crossing has a place"));
      const roads::SplineProjection nearest = spline->nearest_point_xz(place.x, place.z);
      if (nearest.horizontal_distance_m > crossing_reach_m) continue;
      // The span is cut off at the ends of the road. On a road of 200 m, a crossing at 100 m gives
      // 82 to 118 m, and one at 10 m gives 0 to 28 m.
      spans.push_back(
          {.kind = crossing.structure_kind == 0 ? roads::RoadStructureKind(crossing_bridge) : crossing_underpass,
           .start_m = std::max(nearest.sample.distance_m - structure_half_length_m, 0.0f),
           .end_m = std::min(nearest.sample.distance_m + structure_half_length_m, spline->total_length_m())});
    }
    return spans;
  }

  /// Of two spans that overlap, the one that starts first stays.
  static std::vector<roads::RoadStructureSpan> without_overlaps(std::vector<roads::RoadStructureSpan> spans) {
    // Sorting by start means that each span need only be compared with the last one kept. Of
    // 82-118, 110-146 and 120-156, the second is dropped and the third stays, since it starts
    // after 118. Spans with equal starts keep the order of the site's crossings.
    std::ranges::stable_sort(spans, {}, [](const auto& span) { return total_order_key(span.start_m); });
    std::vector<roads::RoadStructureSpan> kept;
    for (const roads::RoadStructureSpan& span : spans) {
      if (kept.empty() || span.start_m >= kept.back().end_m) kept.push_back(span);
    }
    return kept;
  }

  // Both are references, so a builder must not outlive the link and the site that it was given.
  const PlanetTransportLink& link_;
  const StrategicRoadSite& site_;
};

}  // namespace

// Gives one definition for each run, in the order of the link's sections, and none if no section
// has a point in the vicinity.
std::vector<roads::RoadDefinition> compile_strategic_road_sections(const PlanetTransportLink& link,
                                                                   const StrategicRoadSite& site) {
  ensure(link.road_class != no_road_class, "a road link has a road class");
  const LinkBuilder builder(link, site);
  std::vector<roads::RoadDefinition> sections;
  for (const StrategicRoadRun& run : runs_through(site.vicinity, link)) sections.push_back(builder.road_of(run));
  return sections;
}

}  // namespace engine::worldgen
