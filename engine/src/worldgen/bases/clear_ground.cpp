#include "worldgen/bases/clear_ground.hpp"

#include <algorithm>

#include "planet/sampling.hpp"
#include "support/log.hpp"
#include "world_collision/terrain.hpp"
#include "worldgen/ground.hpp"
#include "worldgen/region/region.hpp"

namespace engine::worldgen {
namespace {

using world_collision::PlacedObject;

constexpr std::size_t most_build_frames = 8;
constexpr float grid_cell_m = 0.5f;
constexpr float player_half_side_m = 0.35f;
constexpr float walkway_m = 1.5f;

constexpr float search_step_m = 2.0f;
constexpr int rough_survey_steps = 4;

/// A spot is worth walking this far to avoid a metre of unevenness, or to avoid water.
constexpr float metres_per_unevenness_m = 30.0f;
constexpr float metres_per_wet_spot = 1'000.0f;

/// Rays start this far above the base, and go as far below it.
constexpr float survey_height_m = 500.0f;

/// Vehicles start facing north and cannot steer, so a frame wants a way ahead that far, as wide as its workspace,
/// without objects or water and no steeper than the plainest truck climbs: four wheels driven straight from a diesel
/// engine push it up 6 % under this planet's gravity. Where no way is as gentle as that, the gentlest one serves.
constexpr float way_ahead_m = 100.0f;
constexpr float steepest_way_ahead = 0.06f;

constexpr Logger logger("engine::worldgen::bases::clear_ground");

CompiledPlanetRegion region_around(const planet::PlanetFixedPosition& position, const PlanetInhabitedRegistry& world) {
  const planet::GeodeticCoord place = must(position.to_geodetic(), "a base has a place");
  const auto tile = must(planet::PlanetTileId::from_geodetic(place, region_tile_level), "a base lies in a tile");
  return must(CompiledPlanetRegion::compile(tile, region_detail_radius_m, world), "the region of a base compiles");
}

/// Hands out squares of open ground around a base, in the frame of its region.
class Surveyor {
 public:
  Surveyor(const BaseDefinition& base, const PlanetInhabitedRegistry& world)
      : region_(region_around(base.position, world)), origin_(region_.frame.fixed_to_local_f32(base.position)) {
    for (const PlanetRegionObject& object : region_.objects) {
      if (const auto placed = PlacedObject::resolve(object.instance)) taken_.push_back(xz(placed->bounds()));
    }
    const auto yard = world_collision::AnchoredScenery::at(base.position, base.objects);
    for (const PlacedObject& object : yard.objects) {
      const glm::vec3 position = region_.frame.fixed_to_local_f32(yard.frame.local_f32_to_fixed(object.position()));
      taken_.push_back(Rect::around(xz(position), object.reach_m()));
    }
    objects_ = taken_;
  }

  const glm::vec3& origin() const { return origin_; }
  planet::PlanetFixedPosition fixed(const glm::vec3& point) const { return region_.frame.local_f32_to_fixed(point); }

  /// The middles of the open squares of a size, those that are level, dry and near to `wanted` first.
  std::vector<glm::vec2> rank_spots(float half_side_m, const glm::vec3& wanted) const {
    std::vector<std::pair<float, glm::vec2>> costs;
    CellRange::covering(Rect::around({}, clear_ground_reach_m), search_step_m).for_each([&](const glm::ivec2& step) {
      const glm::vec2 offset = glm::vec2(step) * search_step_m;
      const Rect square = Rect::around(xz(origin_) + offset, half_side_m);
      if (glm::length(offset) > clear_ground_reach_m || !is_open(square)) return;
      costs.emplace_back(glm::distance(square.centre(), xz(wanted)) + drawbacks_of(square), square.centre());
    });
    std::ranges::stable_sort(costs, {}, [](const auto& cost) { return total_order_key(cost.first); });

    std::vector<glm::vec2> spots;
    for (const auto& [cost, spot] : costs) spots.push_back(spot);
    return spots;
  }

  /// Takes the first of the spots that is still open, and gives its middle at the height of its highest ground.
  std::optional<glm::vec3> claim(std::span<const glm::vec2> spots, float half_side_m) {
    for (const glm::vec2& spot : spots) {
      if (is_open(Rect::around(spot, half_side_m))) return take(spot, half_side_m);
    }
    return std::nullopt;
  }

  /// Likewise, of those from which a vehicle can drive off: the first whose way ahead is gentle enough, or else the
  /// one whose way is gentlest. `slopes` holds the steepest slope of each spot's way, filled in as needed.
  std::optional<glm::vec3> claim_with_way(std::span<const glm::vec2> spots, float half_side_m,
                                          std::vector<std::optional<float>>& slopes) {
    std::optional<std::size_t> gentlest;
    for (std::size_t index = 0; index < spots.size(); ++index) {
      if (!is_open(Rect::around(spots[index], half_side_m))) continue;
      std::optional<float>& slope = slopes[index];
      if (!slope) slope = steepest_way_ahead_of(spots[index], half_side_m);
      if (*slope <= steepest_way_ahead) return take(spots[index], half_side_m);
      if (*slope < infinity<float> && (!gentlest || *slope < *slopes[*gentlest])) gentlest = index;
    }
    if (!gentlest) return std::nullopt;
    return take(spots[*gentlest], half_side_m);
  }

 private:
  glm::vec3 take(const glm::vec2& spot, float half_side_m) {
    const Rect square = Rect::around(spot, half_side_m);
    taken_.push_back(square);
    return at_height(spot, ground_under(square, saturating_cast<int>(std::ceil(2 * half_side_m / grid_cell_m))).max.y);
  }

  /// From the middle of the square northwards, along its sides and its middle, up or down. Infinite where objects or
  /// water stand in the way.
  float steepest_way_ahead_of(const glm::vec2& spot, float half_side_m) const {
    const Rect way{{spot.x - half_side_m, spot.y}, {spot.x + half_side_m, spot.y + half_side_m + way_ahead_m}};
    if (std::ranges::any_of(objects_, [&](const Rect& object) { return object.overlaps(way); })) return infinity<float>;

    float steepest = 0.0f;
    const int rows = saturating_cast<int>(std::ceil((way.max.y - way.min.y) / search_step_m));
    for (const float x : {way.min.x, spot.x, way.max.x}) {
      std::optional<float> last_height_m;
      for (int row = 0; row <= rows; ++row) {
        const glm::vec2 point{x, std::min(way.min.y + static_cast<float>(row) * search_step_m, way.max.y)};
        const std::optional<glm::vec3> ground = ground_at(point);
        if (!ground || is_wet(*ground)) return infinity<float>;
        if (last_height_m) steepest = std::max(steepest, std::abs(ground->y - *last_height_m) / search_step_m);
        last_height_m = ground->y;
      }
    }
    return steepest;
  }

  std::optional<glm::vec3> ground_at(const glm::vec2& point) const {
    const auto hit = world_collision::raycast_down_in_planet_region(
        region_.frame, &region_.road_network, at_height(point, origin_.y + survey_height_m), 2 * survey_height_m);
    if (!hit) return std::nullopt;
    return hit->point;
  }

  bool is_wet(const glm::vec3& point) const {
    const glm::dvec3 fixed_point = fixed(point).vector();
    return glm::length(fixed_point) < planet::planet_radius_m ||
           planet::planet_surface_kind(fixed_point) != planet::SurfaceKind::Land;
  }

  /// Buildings count by their outlines: the inside of one touches none of its triangles.
  bool is_open(const Rect& square) const {
    return std::ranges::none_of(taken_, [&](const Rect& other) { return other.overlaps(square.grown_by(walkway_m)); });
  }

  Aabb ground_under(const Rect& square, int steps) const {
    Aabb ground;
    CellRange{{0, 0}, {steps, steps}}.for_each([&](const glm::ivec2& step) {
      const glm::vec2 point = square.min + (square.max - square.min) * glm::vec2(step) / static_cast<float>(steps);
      ground.enclose(must(ground_at(point), "there is ground around a base"));
    });
    return ground;
  }

  /// In metres of walking.
  float drawbacks_of(const Rect& square) const {
    const Aabb ground = ground_under(square, rough_survey_steps);
    const bool is_wet_spot = is_wet(at_height(square.centre(), ground.min.y));
    return (ground.max.y - ground.min.y) * metres_per_unevenness_m + (is_wet_spot ? metres_per_wet_spot : 0.0f);
  }

  CompiledPlanetRegion region_;
  glm::vec3 origin_;
  std::vector<Rect> objects_;  ///< what stands in the region and in the yard
  std::vector<Rect> taken_;    ///< those, and the spots handed out
};

}  // namespace

float build_spot_half_side_m(const WorkspaceBounds& workspace) {
  const glm::ivec2 cells = glm::max(glm::abs(xz(workspace.min_cells)), glm::abs(xz(workspace.max_cells)));
  return (static_cast<float>(std::max(cells.x, cells.y)) + 0.5f) * grid_cell_m;
}

ClearGround find_clear_ground(const BaseDefinition& base, const PlanetInhabitedRegistry& world) {
  constexpr std::string_view has_room = "a base has open ground beside it";
  Surveyor surveyor(base, world);
  const float frame_half_side_m = build_spot_half_side_m(base.workspace);
  const std::vector<glm::vec2> frame_spots = surveyor.rank_spots(frame_half_side_m, surveyor.origin());

  std::vector<std::optional<float>> slopes(frame_spots.size());
  const auto claim_frame = [&] {
    if (const auto frame = surveyor.claim_with_way(frame_spots, frame_half_side_m, slopes)) return frame;
    const auto frame = surveyor.claim(frame_spots, frame_half_side_m);
    if (frame) logger.info("a build frame at base {} has no clear way ahead", base.id);
    return frame;
  };

  const glm::vec3 first_frame = must(claim_frame(), has_room);
  const glm::vec3 player =
      must(surveyor.claim(surveyor.rank_spots(player_half_side_m, first_frame), player_half_side_m), has_room);

  ClearGround ground{surveyor.fixed(player), {surveyor.fixed(first_frame)}};
  while (ground.build_frames.size() < most_build_frames) {
    const auto frame = claim_frame();
    if (!frame) break;
    ground.build_frames.push_back(surveyor.fixed(*frame));
  }
  return ground;
}

}  // namespace engine::worldgen
