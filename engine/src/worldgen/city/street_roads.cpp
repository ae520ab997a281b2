/*
 * Turns the edges of a street graph into road definitions that name the nodes at their ends. Each
 * edge becomes a chord with a slight sideways bow, sampled along the terrain, graded into spline
 * knots and given a cross section, two opposing lanes and a centre line. Measures come from the
 * country's doctrine where the plan has one. The bow depends on nothing but the street's id and
 * length, so a rebuilt city gets the same curves. The marking comes last because it has to fit the
 * graded spline, not just the sampled points.
 */
#include "worldgen/city/street_roads.hpp"

#include <algorithm>

#include "roads/alignment.hpp"
#include "support/fnv.hpp"

namespace engine::worldgen {
namespace {

namespace material = roads::material;

constexpr std::uint8_t street_road_class = 1;
constexpr std::uint8_t street_profile_class = 2;

constexpr float bed_height_m = 0.35f;
constexpr float longest_step_m = 24.0f;
constexpr float steepest_grade = 0.12f;
constexpr float headroom_m = 5.2f;

constexpr float least_bow_m = 2.0f;
constexpr float bow_range_m = 10.0f;
constexpr float greatest_bow_share = 0.1f;
constexpr float tightest_bow_m = 444.1322f;  ///< 45 m times pi squared: no bow curves more tightly than 45 m

constexpr float camber_m = 0.08f;
constexpr float least_shoulder_m = 0.25f;
constexpr float verge_m = 2.5f;

constexpr float longest_marking_inset_m = 6.0f;

/// Moving a street into another frame changes its length by rounding, though never by this much.
constexpr float length_allowance_m = 0.1f;

/// The measures of a street outside any country, unless a doctrine gives others.
struct StreetStandard {
  float lane_width_m = 3.3f;
  float half_width_m = 4.5f;
  float design_speed_m_s = 11.11f;
  bool traffic_flag = true;
  std::uint8_t paint = material::contrast_paint;

  static StreetStandard under(const RoadDoctrine* doctrine) {
    if (!doctrine) return {};
    const RoadClassStandard& standard = doctrine->standard(street_road_class);
    // The shoulder strips of the cross section need some width even where the doctrine gives none:
    // a 3 m lane with no shoulder gets a half width of 3.25 m.
    return {.lane_width_m = standard.lane_width_m,
            .half_width_m = standard.lane_width_m + std::max(standard.shoulder_width_m, least_shoulder_m),
            .design_speed_m_s = standard.design_speed_m_s,
            .traffic_flag = doctrine->traffic_flag,
            .paint = doctrine->marking_style == 1 ? material::contrast_paint : material::plain_paint};
  }

  /// A crowned carriageway between shoulders that fall away.
  roads::RoadProfileKey cross_section() const {
    // The strips run from one side to the other, and each starts at the height where the last one
    // ended, so the surface has no step: -0.08 m at the outer edge, 0 at the lane's edge, 0.08 m
    // in the middle, and down again. A change to one height or offset must be matched in the strip
    // beside it.
    return {.surfaces = {{-half_width_m, -lane_width_m, -camber_m, 0.0f, material::shoulder},
                         {-lane_width_m, 0.0f, 0.0f, camber_m, material::carriageway},
                         {0.0f, lane_width_m, camber_m, 0.0f, material::carriageway},
                         {lane_width_m, half_width_m, 0.0f, -camber_m, material::shoulder}},
            .blend_width_m = half_width_m + verge_m,
            .road_class = street_profile_class};
  }

  roads::RoadLane lane(std::string road_id, bool reversed) const {
    // Colons part the fields of a lane id, so those within the road's id give way: "a:b" becomes
    // "lane:a-b:forward".
    std::ranges::replace(road_id, ':', '-');
    return {.id = fmt::format("lane:{}:{}", road_id, reversed ? "reverse" : "forward"),
            .offset_m = (reversed ? lane_width_m : -lane_width_m) / 2,
            .width_m = lane_width_m,
            .reversed = reversed};
  }
};

/// How far a street's middle swings to the left of its chord. Its name decides.
float bow_m(std::string_view street_id, float length_m) {
  const std::uint64_t hash = fnv1a(street_id);
  // Bit 0 of the hash picks the side and bits 8 to 15 the size, so one doesn't fix the other. A
  // byte of 51 asks for 2 + 10 * 51 / 255 = 4 m.
  const float wanted_m = least_bow_m + bow_range_m * static_cast<float>(hash >> 8 & 0xFF) / 255.0f;
  // Which limit holds depends on the length. A 30 m street may bow by 900 / 444.13 = 2.03 m, where
  // curvature decides, and a 60 m street by 6 m, a tenth of its length. From 120 m up the wanted
  // size, 12 m at most, stands as it is.
  const float size_m = std::min({wanted_m, squared(length_m) / tightest_bow_m, greatest_bow_share * length_m});
  return hash & 1 ? size_m : -size_m;
}

std::vector<glm::vec3> street_points(const planet::PlanetLocalFrame& frame, std::string_view street_id,
                                     const glm::vec2& from, const glm::vec2& to) {
  const glm::vec2 chord = to - from;
  const float length_m = glm::length(chord);
  // The chord turned a quarter to the left. Its length is a divisor, so the two ends have to lie
  // apart.
  const glm::vec2 bow = glm::vec2(-chord.y, chord.x) / length_m * bow_m(street_id, length_m);
  // Two steps at least, so that the middle of the bow is sampled on a short street too. 100 m
  // gives 5 steps of 20 m, and so 6 points.
  const int steps = std::max(saturating_cast<int>(std::ceil(length_m / longest_step_m)), 2);

  std::vector<glm::vec3> points;
  for (int step = 0; step <= steps; ++step) {
    const float share = static_cast<float>(step) / static_cast<float>(steps);
    // The sine vanishes at both ends, so the bowed street still meets its nodes, and it peaks
    // halfway.
    const glm::vec2 point = from * (1.0f - share) + to * share + bow * std::sin(pi<float> * share);
    points.push_back(at_height(point, terrain_following_road_height(frame, point)));
  }
  return points;
}

roads::RoadDefinition street_road(const CityPlan& plan, std::string_view street_id, const CityStreetNode& from,
                                  const CityStreetNode& to) {
  const StreetStandard standard = StreetStandard::under(plan.doctrine);
  const std::vector<glm::vec3> points = street_points(plan.frame, street_id, from.position, to.position);
  const std::string id = city_scoped_id(plan.settlement.id, street_id);

  roads::RoadDefinition road{.id = id,
                             .name = fmt::format("{} {}", plan.settlement.name, street_id),
                             .spline = {roads::engineered_knots(points, steepest_grade)},
                             .profile = {standard.cross_section()},
                             .metadata = {.start_node = from.id,
                                          .end_node = to.id,
                                          .lanes = {standard.lane(id, false), standard.lane(id, true)},
                                          .restrictions = {.maximum_height_m = headroom_m},
                                          .design_speed_m_s = standard.design_speed_m_s,
                                          .standard_code = standard.traffic_flag,
                                          .road_class = street_road_class}};
  road.markings.push_back(street_centre_line(points, road.spline));
  road.markings.back().material = standard.paint;
  return road;
}

roads::RoadMarking centre_line_within(float length_m) {
  // A quarter of the length up to 24 m, and 6 m beyond that. A 16 m street is painted from 4 m to
  // 12 m, so the end never falls before the start.
  const float inset_m = std::min(0.25f * length_m, longest_marking_inset_m);
  return {.end_m = length_m - inset_m, .width_m = 0.14f, .thickness_m = 0.022f, .start_m = inset_m};
}

}  // namespace

CityStreets compile_streets(const CityPlan& plan, const CityStreetGraph& graph) {
  const std::vector<std::size_t> degrees = graph.degrees();
  const auto kind_of = [&](std::size_t node) {
    // A node where two or more streets end counts as a junction, unless its own kind ranks as high
    // or higher. A dead end keeps its kind.
    const bool is_junction = degrees[node] >= 2 && outranks(CityStreetNodeKind::Junction, graph.nodes[node].kind);
    return is_junction ? CityStreetNodeKind::Junction : graph.nodes[node].kind;
  };

  CityStreets streets;
  streets.roads.reserve(graph.edges.size());
  for (const auto& [id, from, to] : graph.edges) {
    const auto& road = streets.roads.emplace_back(street_road(plan, id, graph.nodes[from], graph.nodes[to]));
    // Endpoints follow the order of the roads, start before end: road i owns entries 2i and 2i +
    // 1.
    streets.endpoints.push_back({road.id, graph.nodes[from].id, true, kind_of(from)});
    streets.endpoints.push_back({road.id, graph.nodes[to].id, false, kind_of(to)});
  }
  return streets;
}

float terrain_following_road_height(const planet::PlanetLocalFrame& frame, const glm::vec2& point) {
  // Where no terrain is found the ground counts as height 0, which puts the bed at 0.35 m.
  return terrain_height_under(frame, at_height(point, 0.0f)).value_or(0.0f) + bed_height_m;
}

roads::RoadMarking street_centre_line(std::span<const glm::vec3> points, const roads::SplineDefinition& spline) {
  float sampled_length_m = 0.0f;
  for (std::size_t index = 1; index < points.size(); ++index)
    sampled_length_m += glm::distance(points[index - 1], points[index]);
  const roads::RoadMarking line = centre_line_within(sampled_length_m);

  // Grading takes the bumps out of rough ground, which can leave the street much shorter than the way over them.
  const float built_length_m = must(roads::SplineCache::build(spline), "a street has a length").total_length_m();
  // The line is measured anew only if it would overrun the built street. With 100 m sampled it
  // ends at 94 m, which a built length of 99 m leaves alone; at 90 m it is drawn again, from 6 m
  // to 84 m.
  return line.end_m > built_length_m - length_allowance_m ? centre_line_within(built_length_m) : line;
}

}  // namespace engine::worldgen
