#include "server/build_frame.hpp"

#include <algorithm>

namespace game::server {
namespace {

/// A frame or a vehicle this near the middle of a build spot takes it up.
constexpr double spot_radius_m = 6.0;

/// The lowest layer of cells clears the ground by this much.
constexpr float ground_clearance_m = 0.05f;

}  // namespace

glm::vec3 BuildFrame::reference_point_m() const {
  return simulation ? simulation->mass_properties().center_of_mass : origin_m;
}

void BuildFrame::return_to(const BaseSite& base, const BuildFrames& others) {
  const auto is_free = [&](const planet::PlanetFixedPosition& spot) {
    return std::ranges::none_of(others, [&](const auto& other) {
      return other.first != vehicle_id && straight_distance_m(other.second.position(), spot) < spot_radius_m;
    });
  };
  const std::vector<planet::PlanetFixedPosition>& spots = base.ground.build_frames;
  const auto free_spot = std::ranges::find_if(spots, is_free);
  const planet::PlanetFixedPosition& spot = free_spot == spots.end() ? spots.front() : *free_spot;

  simulation.reset();
  base_id = base.definition.id;
  workspace = base.definition.workspace;
  region = SimulationRegion::for_position(spot);
  origin_m =
      region.frame.fixed_to_local_f32(spot) + glm::vec3(0.0f, parts::cell_size_m / 2.0f + ground_clearance_m, 0.0f);
}

void BuildFrame::move_into(const SimulationRegion& next) {
  const FrameChange change(region.frame, next.frame);
  origin_m = change.point(origin_m);
  if (simulation) simulation->change_frame(change);
  region = next;
}

}  // namespace game::server
