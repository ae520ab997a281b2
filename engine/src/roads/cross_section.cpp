/*
 * Answers questions about a road cut across at one distance: which surface lies under an offset,
 * how high it is, and whether a lane or a marking fits. Surfaces are worked out on demand from the
 * keys on either side, and the scans rely on them running from left to right.
 */
#include "roads/cross_section.hpp"

namespace engine::roads {

std::optional<RoadProfileSurface> CrossSection::surface_under(float offset_m) const {
  for (std::size_t index = 0; index < surface_count(); ++index) {
    const RoadProfileSurface surface = profile_surface(index);
    if (surface.left_m <= offset_m && offset_m <= surface.right_m) return surface;
  }
  return std::nullopt;
}

float CrossSection::profile_height_m(float offset_m) const {
  if (const auto surface = surface_under(offset_m)) {
    // On a surface from 0 to 4 m that falls from 0 to -0.1 m, an offset of 3 m has a share of 0.75
    // and a height of -0.075 m.
    const float share = (offset_m - surface->left_m) / (surface->right_m - surface->left_m);
    return surface->left_height_m + (surface->right_height_m - surface->left_height_m) * share;
  }
  if (offset_m <= left_m()) return profile_surface(0).left_height_m;
  if (offset_m >= right_m()) return profile_surface(surface_count() - 1).right_height_m;
  // An offset that is not a number ends up here, since it fails every comparison.
  return 0.0f;
}

bool CrossSection::profile_supports_lane(const RoadLane& lane) const {
  const float centre_m = lane.offset_at(distance_m_);
  const float lane_right_m = centre_m + lane.width_m / 2;
  // Moves right as surfaces take over the lane. A 3 m lane centred at 2 m starts at 0.5; drivable
  // surfaces 0 to 2 and 2 to 4 move this to 2 and then 4, past its right edge at 3.5.
  float covered_to_m = centre_m - lane.width_m / 2;
  for (std::size_t index = 0; index < surface_count(); ++index) {
    const RoadProfileSurface surface = profile_surface(index);
    if (covered_to_m >= surface.right_m || surface.left_m >= lane_right_m) continue;
    if (surface.left_m > covered_to_m + fit_tolerance_m || !surface.drivable) return false;
    covered_to_m = max_number(covered_to_m, surface.right_m);
    if (covered_to_m >= lane_right_m - fit_tolerance_m) return true;
  }
  return false;
}

bool CrossSection::holds_marking(const RoadMarking& marking) const {
  const float centre_m = marking.offset_at(distance_m_);
  return left_m() <= centre_m - marking.width_m / 2 && centre_m + marking.width_m / 2 <= right_m();
}

}  // namespace engine::roads
