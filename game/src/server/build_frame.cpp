/*
 * Places a build frame at a base and carries it from one simulation region to another. A frame's
 * position is its reference point read in `region.frame`, so the region and the coordinates have
 * to change together.
 */
#include "server/build_frame.hpp"

#include <algorithm>

namespace game::server {
namespace {

/// A frame or a vehicle this near the middle of a build spot, or anywhere over its square, takes it up.
constexpr double spot_radius_m = 6.0;

/// The lowest layer of cells clears the ground by this much.
constexpr float ground_clearance_m = 0.05f;

}  // namespace

glm::vec3 BuildFrame::reference_point_m() const {
  return simulation ? simulation->mass_properties().center_of_mass : origin_m;
}

void BuildFrame::return_to(const BaseSite& base, const BuildFrames& others) {
  const float half_side_m = worldgen::build_spot_half_side_m(base.definition.workspace);
  const auto is_free = [&](const planet::PlanetFixedPosition& spot) {
    const planet::PlanetLocalFrame around = tangent_frame_at(spot);
    const auto stands_on_spot = [&](const planet::PlanetFixedPosition& position) {
      const glm::vec2 offset = glm::abs(xz(around.fixed_to_local_f32(position)));
      // The square reaches where the radius does not: with a half side of 8 m, a frame 7 m off
      // along both axes is 9.9 m away but still over it.
      return straight_distance_m(position, spot) < spot_radius_m || std::max(offset.x, offset.y) < half_side_m;
    };
    return std::ranges::none_of(others, [&](const auto& other) {
      // The frame itself is skipped, or the spot it already stands on would count as taken.
      return other.first != vehicle_id && stands_on_spot(other.second.position());
    });
  };
  const std::vector<planet::PlanetFixedPosition>& spots = base.ground.build_frames;
  const auto free_spot = std::ranges::find_if(spots, is_free);
  // With every spot taken the first is shared, so a base needs at least one.
  const planet::PlanetFixedPosition& spot = free_spot == spots.end() ? spots.front() : *free_spot;

  simulation.reset();
  base_id = base.definition.id;
  workspace = base.definition.workspace;
  region = SimulationRegion::for_position(spot);
  origin_m =
      region.frame.fixed_to_local_f32(spot) + glm::vec3(0.0f, parts::cell_size_m / 2.0f + ground_clearance_m, 0.0f);
}

void BuildFrame::move_into(const SimulationRegion& next) {
  // Built while `region` still holds the old frame.
  const FrameChange change(region.frame, next.frame);
  origin_m = change.point(origin_m);
  if (simulation) simulation->change_frame(change);
  region = next;
}

}  // namespace game::server
