/*
 * Compiles road definitions into one network and finds the paved surface that governs a point on
 * the ground. Compilation runs in a fixed order: the roads themselves, checks across the batch,
 * junctions, then the two grid indexes, and a failure at any stage ends it. A query takes the
 * candidates that the indexes hold for the point, asks them for their surface there and keeps the
 * one with the greatest blend weight. Terrain shaping runs the same query but passes over roads on
 * a structure, then moves the ground towards the surface it gets.
 */
#include "roads/network.hpp"

#include <atomic>
#include <map>
#include <set>

#include "support/functional.hpp"
#include "support/pool.hpp"
#include "support/text.hpp"

namespace engine::roads {
namespace {

// The limit is inclusive, so a gap of exactly 1 m still counts as joined.
constexpr float largest_connector_span_m = 1.0f;

// A lane with the road it belongs to, both borrowed: the pointers hold only while the vector of
// compiled roads stays as it is. `start` and `end` follow the road's distance, while `entry` and
// `exit` follow the traffic.
struct PlacedLane {
  const CompiledRoad* road;
  const RoadLane* lane;

  glm::vec3 start() const { return road->lane_position_at(*lane, lane->start_m); }
  // A lane without an end of its own runs to the end of the road.
  glm::vec3 end() const { return road->lane_position_at(*lane, lane->end_m.value_or(road->length_m())); }
  // A reversed lane from 10 m to 50 m is entered at 50 m and left at 10 m.
  glm::vec3 entry() const { return lane->reversed ? end() : start(); }
  glm::vec3 exit() const { return lane->reversed ? start() : end(); }
};

using LanesById = std::map<std::string_view, PlacedLane>;

// The lanes are those of the whole batch, so a connector may join lanes of two different roads.
Result<> check_connector(const RoadLaneConnector& connector, const LanesById& lanes) {
  const std::string name = text::quoted(connector.id);
  const PlacedLane* source = find_value(lanes, connector.from_lane);
  if (!source) {
    return failure("lane connector {} references missing source {}", name, text::quoted(connector.from_lane));
  }
  const PlacedLane* destination = find_value(lanes, connector.to_lane);
  if (!destination) {
    return failure("lane connector {} references missing destination {}", name, text::quoted(connector.to_lane));
  }

  // The distance counts height as well, so lane ends that meet when seen from above but lie 2 m
  // apart vertically are refused.
  const float span_m = glm::distance(source->exit(), destination->entry());
  if (span_m > largest_connector_span_m) {
    return failure("lane connector {} spans {:.2f} m instead of joining endpoints", name, span_m);
  }
  return {};
}

// The sets and the map hold views of strings that the roads own, so the roads must stay in place
// until this returns.
Result<> check_batch(std::span<const CompiledRoad> roads) {
  std::set<std::string_view> road_ids;
  for (const CompiledRoad& road : roads) {
    const std::string& id = road.definition.id;
    if (!road_ids.insert(id).second) return failure("duplicate road id {}", text::quoted(id));
  }

  LanesById lanes;
  for (const CompiledRoad& road : roads) {
    for (const RoadLane& lane : road.definition.metadata.lanes) {
      if (!lanes.try_emplace(lane.id, &road, &lane).second) {
        return failure("duplicate lane id {}", text::quoted(lane.id));
      }
    }
  }

  // Connectors wait until the lane table is complete, because one may name a lane of a road that
  // comes later in the batch.
  std::set<std::string_view> connector_ids;
  for (const CompiledRoad& road : roads) {
    for (const RoadLaneConnector& connector : road.definition.connectors) {
      if (!connector_ids.insert(connector.id).second) {
        return failure("duplicate lane connector id {}", text::quoted(connector.id));
      }
      QM_TRY(check_connector(connector, lanes));
    }
  }
  return {};
}

/// The cells within the road's influence of each stretch of its centre line.
std::vector<CellRange> cells_along(const CompiledRoad& road, const SpatialIndex& index) {
  const std::vector<glm::vec2> centreline = road.centreline_xz();
  std::vector<CellRange> ranges;
  for (std::size_t point = 1; point < centreline.size(); ++point) {
    // A stretch is straight, so the box around its two ends, widened by the influence, also covers
    // the ground beside everything between them.
    Rect stretch = Rect::around(centreline[point - 1], road.influence_m);
    stretch.enclose(Rect::around(centreline[point], road.influence_m));
    const CellRange cells = index.cells_of(stretch);
    // Only the previous range is compared. That drops the repeats of short stretches within the
    // same cells, but a road that leaves a range and comes back lists it again.
    if (ranges.empty() || ranges.back() != cells) ranges.push_back(cells);
  }
  return ranges;
}

// Presents a junction as a sample of its primary road, so that callers handle one type. The
// lateral offset is left at 0.
RoadSurfaceSample as_road_sample(const JunctionSurfaceSample& surface, const CompiledJunction& junction,
                                 const CompiledRoad& primary, const glm::vec2& point) {
  // The end of the primary road that touches the junction. If the road starts and ends at this
  // node, its start is used.
  const float end_m = primary.definition.metadata.start_node == junction.node_id ? 0.0f : primary.length_m();
  // The axes and the distance come from the road's end, and only the position moves to the
  // junction's centre.
  SplineSample sample = primary.spline.evaluate_distance(end_m);
  sample.position = junction.centre;
  return {.road = junction.primary_road,
          .sample = sample,
          .horizontal_distance_m = glm::distance(point, xz(junction.centre)),
          .height_m = surface.height_m,
          .speed_limit_m_s = primary.definition.speed_limit_at(end_m),
          .blend_weight = surface.blend_weight,
          .drivable = true,
          .material = material::carriageway,
          .road_class = junction_road_class};
}

}  // namespace

Result<RoadNetwork> RoadNetwork::compile(std::vector<RoadDefinition> definitions) {
  // Shared by the whole process and atomic, so networks compiled at once on different threads
  // still get different numbers. The first gets 1, which leaves 0 to a network that was never
  // compiled.
  static std::atomic<std::uint64_t> networks_compiled;

  const auto compile_road = [&](std::size_t index) {
    // The text is made before the definition is moved from, as the id goes with it. A call moves
    // only the definition at its own index.
    const std::string context = fmt::format("invalid road {}", text::quoted(definitions[index].id));
    return with_context(context, CompiledRoad::compile(std::move(definitions[index])));
  };
  RoadNetwork network;
  network.roads_ = QM_TRY(pool::try_map(definitions.size(), compile_road));
  QM_TRY(check_batch(network.roads_));
  // This trims the roads it is given and yields the junctions that the indexes are built from, so
  // it must come before `build_indexes`.
  network.junctions_ = QM_TRY(compile_junctions(network.roads_));
  network.build_indexes();
  network.serial_ = ++networks_compiled;
  return network;
}

// The cells are worked out in parallel while the index is only read. The inserts change it, so
// they follow one at a time once that is done.
void RoadNetwork::build_indexes() {
  const auto cells = pool::map(roads_.size(), [&](std::size_t road) { return cells_along(roads_[road], road_index_); });
  for (std::uint32_t road = 0; road < roads_.size(); ++road) {
    for (const CellRange& range : cells[road]) road_index_.insert(road, range);
  }
  for (std::uint32_t junction = 0; junction < junctions_.size(); ++junction) {
    junction_index_.insert(junction, junction_index_.cells_of(junctions_[junction].bounds_xz));
  }
}

std::optional<RoadSurfaceSample> RoadNetwork::strongest_surface(const glm::vec2& point, Structures structures) const {
  if (!is_finite(point)) return std::nullopt;

  std::optional<RoadSurfaceSample> strongest;
  // Equal weight is enough to replace the holder, so the candidate asked last wins a tie. Ties are
  // common, as overlapping pavements all weigh 1.
  const auto prevails = [&](float weight) { return !strongest || total_order(weight, strongest->blend_weight) >= 0; };
  for (const std::uint32_t index : road_index_.at(point)) {
    const CompiledRoad& road = roads_[index];
    // If the spline stays out of this box, the point lies beyond the road's influence and the
    // costlier search for the nearest point is spared.
    if (!road.spline.may_enter(Rect::around(point, road.influence_m + culling_slack_m))) continue;
    const auto sample = surface_sample(index, road, road.spline.nearest_point_xz(point.x, point.y));
    if (!sample || !prevails(sample->blend_weight)) continue;
    // A road that is filtered out is not stored, so it cannot hide a weaker one. With a bridge of
    // weight 1 above a road at grade of weight 0.4, the terrain query keeps the 0.4.
    if (structures == Structures::Included || std::holds_alternative<AtGrade>(sample->structure_kind))
      strongest = sample;
  }
  // Junctions are asked after the roads, so they win ties against them, and they count whatever
  // `structures` says.
  for (const std::uint32_t index : junction_index_.at(point)) {
    const CompiledJunction& junction = junctions_[index];
    const auto surface = junction_surface_at(junction, point);
    if (surface && prevails(surface->blend_weight)) {
      strongest = as_road_sample(*surface, junction, roads_[junction.primary_road], point);
    }
  }
  return strongest;
}

std::optional<RoadSurfaceSample> RoadNetwork::road_surface_at(float x, float z) const {
  return strongest_surface({x, z}, Structures::Included);
}

float RoadNetwork::shape_terrain_height(float terrain_height_m, float x, float z) const {
  if (!std::isfinite(terrain_height_m)) return terrain_height_m;
  const auto surface = strongest_surface({x, z}, Structures::Ignored);
  if (!surface) return terrain_height_m;

  // The limits are relative to the natural ground. With ground at 100 m and a road at 110 m, the
  // target is 104 m, and a weight of 0.5 gives 102 m.
  const float target_m =
      std::clamp(surface->height_m, terrain_height_m - deepest_cut_m, terrain_height_m + highest_fill_m);
  return terrain_height_m + surface->blend_weight * (target_m - terrain_height_m);
}

}  // namespace engine::roads
