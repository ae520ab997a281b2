#pragma once

#include <optional>
#include <span>

#include "roads/definition.hpp"
#include "roads/keyed.hpp"

namespace engine::roads {

/// Edges and distances that differ by no more than this count as the same.
inline constexpr float fit_tolerance_m = 1e-4f;

/// A valid profile at one distance, between the keys on either side. It borrows the keys.
class CrossSection {
 public:
  CrossSection(std::span<const RoadProfileKey> profile, float distance_m)
      : keys_(profile, distance_m), distance_m_(distance_m) {}

  std::size_t surface_count() const { return keys_.lower->surfaces.size(); }

  RoadProfileSurface profile_surface(std::size_t index) const {
    const RoadProfileSurface& lower = keys_.lower->surfaces[index];
    const RoadProfileSurface& upper = keys_.upper->surfaces[index];
    if (keys_.lower == keys_.upper) return lower;
    return {keys_.between(lower.left_m, upper.left_m),
            keys_.between(lower.right_m, upper.right_m),
            keys_.between(lower.left_height_m, upper.left_height_m),
            keys_.between(lower.right_height_m, upper.right_height_m),
            lower.material,
            lower.drivable};
  }

  float left_m() const { return profile_surface(0).left_m; }
  float right_m() const { return profile_surface(surface_count() - 1).right_m; }
  float half_width_m() const { return std::max(std::abs(left_m()), std::abs(right_m())); }
  float blend_width_m() const { return keys_.value_of(&RoadProfileKey::blend_width_m); }
  std::uint8_t road_class() const {
    return (keys_.upper->distance_m <= distance_m_ ? keys_.upper : keys_.lower)->road_class;
  }

  /// The leftmost surface that holds the offset, edges included.
  std::optional<RoadProfileSurface> surface_under(float offset_m) const;

  /// The height above the spline. Beside the road it is that of the nearer edge.
  float profile_height_m(float offset_m) const;

  /// Whether drivable surfaces carry the lane over its whole width.
  bool profile_supports_lane(const RoadLane& lane) const;

  /// Whether the marking lies between the outer edges.
  bool holds_marking(const RoadMarking& marking) const;

 private:
  Bracket<RoadProfileKey> keys_;
  float distance_m_;
};

}  // namespace engine::roads
