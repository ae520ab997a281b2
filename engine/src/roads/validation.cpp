/*
 * Checks a road definition before use and gives back the first rule it breaks as a failure with a
 * readable message. RoadDefinition::validate runs one helper per part of the definition, and the
 * helpers keep no state between them. The profile keys come early because lanes and markings are
 * then tested against cross sections built from those keys. Distances along the road are handled
 * alike throughout: finite, ordered, and compared with a running previous value.
 */
#include <algorithm>
#include <set>

#include "roads/cross_section.hpp"
#include "roads/definition.hpp"
#include "support/functional.hpp"
#include "support/text.hpp"

namespace engine::roads {
namespace {

/// What the first of a list of keys must lie beyond.
constexpr float before_any_key_m = -1.0f;

// A name that trims down to nothing counts as blank, so ids made of spaces are refused like empty
// ones.
bool is_blank(std::string_view name) { return text::trim(name).empty(); }

/// The distances over which a lane or a marking runs.
struct Stretch {
  float start_m;
  // Without a value the stretch has no upper limit, and contains tests the start alone.
  std::optional<float> end_m;

  // An end equal to the start is refused, so a stretch always has length: 5 to 5 fails, 5 to 6
  // passes.
  bool is_valid() const {
    return is_finite_non_negative(start_m) && (!end_m || (std::isfinite(*end_m) && *end_m > start_m));
  }
  // Both ends belong to the stretch and no tolerance is applied, so a key exactly at end_m is
  // inside.
  bool contains(float distance_m) const { return start_m <= distance_m && (!end_m || distance_m <= *end_m); }
};

// Gives the index of the first key that is out of order, outside the stretch or not finite. An
// empty list has no invalid key. On a stretch from 10 to 50, keys at 10, 30 and 30 give index 2,
// because a repeated distance is not beyond its predecessor.
std::optional<std::size_t> first_invalid_key(std::span<const RoadOffsetKey> keys, const Stretch& stretch) {
  // Starting below zero lets a first key at 0 m pass the strict comparison.
  float previous_m = before_any_key_m;
  for (std::size_t index = 0; index < keys.size(); ++index) {
    const auto [distance_m, offset_m] = keys[index];
    // On a stretch without an end, infinity would pass both the order test and contains, so
    // finiteness needs its own test.
    if (!std::isfinite(distance_m) || distance_m <= previous_m || !stretch.contains(distance_m)) return index;
    if (!std::isfinite(offset_m)) return index;
    previous_m = distance_m;
  }
  return std::nullopt;
}

Result<> validate_profile(const RoadProfileKey& key, std::size_t key_index) {
  if (!is_finite_non_negative(key.blend_width_m)) {
    return failure("road profile key {} has an invalid terrain blend width", key_index);
  }
  if (key.surfaces.empty()) return failure("road profile key {} has no surfaces", key_index);
  for (std::size_t index = 0; index < key.surfaces.size(); ++index) {
    const RoadProfileSurface& surface = key.surfaces[index];
    // Packing the four measures into one vector tests them together. NaN has to be caught here,
    // since the comparison of left and right is false for it and would let it through.
    const glm::vec4 measures(surface.left_m, surface.right_m, surface.left_height_m, surface.right_height_m);
    if (!is_finite(measures) || surface.left_m >= surface.right_m) {
      return failure("road profile key {} surface {} is invalid", key_index, index);
    }
    // Material ids are split at first_marking: surfaces lie below it, and validate_marking demands
    // the other side.
    if (surface.material >= material::first_marking) {
      return failure("road profile key {} uses a marking as a surface", key_index);
    }
    // The absolute difference refuses an overlap as well as a gap. As each surface also has left
    // below right, the accepted list runs from left to right without breaks.
    if (index > 0 && std::abs(key.surfaces[index - 1].right_m - surface.left_m) > fit_tolerance_m) {
      return failure("road profile key {} has a surface gap", key_index);
    }
  }
  return {};
}

Result<> validate_profile_keys(std::span<const RoadProfileKey> profile) {
  // Must come first, because the next test and the loop read profile[0].
  if (profile.empty()) return failure("road requires at least one longitudinal profile key");
  // A NaN distance compares false and passes here; the finiteness test in the loop then refuses it
  // at index 0.
  if (std::abs(profile[0].distance_m) > fit_tolerance_m) {
    return failure("the first road profile key must start at distance 0 m");
  }

  // Edges and heights are left out on purpose of the comparison: they may vary from key to key,
  // while material and drivability must stay the same for a surface at a given position in the
  // list.
  const auto are_alike = [](const RoadProfileSurface& a, const RoadProfileSurface& b) {
    return a.material == b.material && a.drivable == b.drivable;
  };
  float previous_m = before_any_key_m;
  for (std::size_t index = 0; index < profile.size(); ++index) {
    const RoadProfileKey& key = profile[index];
    if (!std::isfinite(key.distance_m) || key.distance_m <= previous_m) {
      return failure("road profile key {} is not strictly ordered", index);
    }
    QM_TRY(validate_profile(key, index));
    // Comparing with the first key makes all keys alike among themselves. A different number of
    // surfaces also fails, since the ranges then have unequal length.
    if (!std::ranges::equal(key.surfaces, profile[0].surfaces, are_alike)) {
      return failure("road profile key {} changes interpolated surface topology", index);
    }
    previous_m = key.distance_m;
  }
  return {};
}

bool has_valid_measures(const RoadStructureKind& kind) {
  return match(
      kind, [](AtGrade) { return true; },
      [](Bridge bridge) {
        return is_finite_positive(bridge.deck_thickness_m) && is_finite_positive(bridge.pier_spacing_m);
      },
      [](Walled walled) {
        return is_finite_positive(walled.wall_height_m) && is_finite_positive(walled.wall_thickness_m);
      });
}

// Spans must be sorted and may touch: 0 to 20 followed by 20 to 50 passes, while 0 to 20 followed
// by 15 to 50 fails.
Result<> validate_structures(std::span<const RoadStructureSpan> spans) {
  float previous_end_m = 0.0f;
  for (std::size_t index = 0; index < spans.size(); ++index) {
    const RoadStructureSpan& span = spans[index];
    // The start needs no finiteness test of its own, as it is held between the previous end and a
    // finite end. NaN fails the comparisons.
    const bool is_in_order = previous_end_m <= span.start_m && span.start_m < span.end_m && std::isfinite(span.end_m);
    if (!has_valid_measures(span.kind) || !is_in_order) {
      return failure("road structure span {} is invalid or overlaps", index);
    }
    previous_end_m = span.end_m;
  }
  return {};
}

Result<> validate_speed_zones(std::span<const RoadSpeedZone> zones) {
  float previous_end_m = 0.0f;
  for (std::size_t index = 0; index < zones.size(); ++index) {
    const RoadSpeedZone& zone = zones[index];
    // A zone without an end runs to infinity, so it can only be the last: no later start can be at
    // or beyond infinity and still lie below its own end.
    const float end_m = zone.end_m.value_or(infinity<float>);
    const bool is_in_order = previous_end_m <= zone.start_m && zone.start_m < end_m;
    if (!is_in_order || !is_finite_positive(zone.speed_m_s)) {
      return failure("road speed zone {} is invalid or overlaps its predecessor", index);
    }
    previous_end_m = end_m;
  }
  return {};
}

Result<> validate_lanes(std::span<const RoadLane> lanes, std::span<const RoadProfileKey> profile) {
  if (lanes.empty()) return failure("road requires at least one lane");
  // The views point into the lanes' own strings, which outlive this set, so no id is copied.
  std::set<std::string_view> ids;
  for (const RoadLane& lane : lanes) {
    const Stretch stretch{lane.start_m, lane.end_m};
    if (is_blank(lane.id) || !is_finite_positive(lane.width_m) || !std::isfinite(lane.offset_m) ||
        !stretch.is_valid()) {
      return failure("road lane {} is invalid", text::quoted(lane.id));
    }
    if (!ids.insert(lane.id).second) return failure("road lane id {} is duplicated", text::quoted(lane.id));
    if (const auto key = first_invalid_key(lane.offsets, stretch)) {
      return failure("road lane {} offset key {} is invalid", text::quoted(lane.id), *key);
    }
    // Keys outside the lane's stretch are skipped. With keys at 0, 20 and 60 m, a lane from 10 to
    // 40 m is tested at 20 m.
    for (std::size_t key = 0; key < profile.size(); ++key) {
      const float distance_m = profile[key].distance_m;
      if (stretch.contains(distance_m) && !CrossSection(profile, distance_m).profile_supports_lane(lane)) {
        return failure("road lane {} is not fully drivable at profile key {}", text::quoted(lane.id), key);
      }
    }
  }
  return {};
}

Result<> validate_metadata(const RoadMetadata& metadata, std::span<const RoadProfileKey> profile) {
  if (!is_finite_positive(metadata.design_speed_m_s)) return failure("road design speed must be finite and positive");
  if (metadata.surface >= material::first_marking) {
    return failure("road metadata surface must be a physical surface material");
  }
  QM_TRY(validate_speed_zones(metadata.speed_zones));
  if (is_blank(metadata.start_node) || is_blank(metadata.end_node) || metadata.start_node == metadata.end_node) {
    return failure("road endpoints require distinct non-empty node ids");
  }
  return validate_lanes(metadata.lanes, profile);
}

// Lane ids need only be filled in here; they are not looked up among the road's lanes, which this
// function does not receive.
Result<> validate_connectors(std::span<const RoadLaneConnector> connectors) {
  std::set<std::string_view> ids;
  for (const RoadLaneConnector& connector : connectors) {
    const bool is_named = !is_blank(connector.id) && !is_blank(connector.from_lane) && !is_blank(connector.to_lane);
    if (!is_named || !ids.insert(connector.id).second) {
      return failure("road lane connectors require unique non-empty ids and lane ids");
    }
  }
  return {};
}

Result<> validate_restrictions(const RoadRestrictions& restrictions) {
  // Pairing each limit with its field name lets one loop report which one failed. An absent limit
  // passes.
  const std::pair<std::string_view, std::optional<float>> limits[] = {
      {"maximum_width_m", restrictions.maximum_width_m},
      {"maximum_height_m", restrictions.maximum_height_m},
      {"maximum_gross_mass_kg", restrictions.maximum_gross_mass_kg},
      {"maximum_axle_load_kg", restrictions.maximum_axle_load_kg},
  };
  for (const auto& [name, limit] : limits) {
    if (limit && !is_finite_positive(*limit)) return failure("road restriction {} must be finite and positive", name);
  }
  return {};
}

Result<> validate_marking(const RoadMarking& marking, std::size_t index, std::span<const RoadProfileKey> profile) {
  // Offset and thickness need only be finite, so zero and negative values are accepted, unlike for
  // the width.
  if (!is_finite_positive(marking.width_m) || !std::isfinite(marking.offset_m) || !std::isfinite(marking.thickness_m)) {
    return failure("road marking {} is invalid", index);
  }
  if (marking.material < material::first_marking) return failure("road marking {} must use a marking material", index);

  const Stretch stretch{marking.start_m, marking.end_m};
  if (!stretch.is_valid()) return failure("road marking {} has an invalid distance range", index);
  if (const auto key = first_invalid_key(marking.offsets, stretch)) {
    return failure("road marking {} offset key {} is invalid", index, *key);
  }
  for (const RoadProfileKey& key : profile) {
    // The section is built from this key alone, so the marking is tested against the key's own
    // surfaces, not against a blend with its neighbours.
    if (stretch.contains(key.distance_m) && !CrossSection({&key, 1}, key.distance_m).holds_marking(marking)) {
      return failure("road marking {} leaves an active profile", index);
    }
  }

  const auto& dash = marking.dash;
  // A gap of 0 is allowed and the phase may be negative, but a dash must have length.
  if (dash &&
      !(is_finite_positive(dash->dash_m) && is_finite_non_negative(dash->gap_m) && std::isfinite(dash->phase_m))) {
    return failure("road marking {} has an invalid dash pattern", index);
  }
  return {};
}

}  // namespace

Result<> RoadDefinition::validate() const {
  if (schema != road_schema) return failure("unsupported road schema {}", text::quoted(schema));
  if (!id.contains(':') || is_blank(name)) return failure("road requires a namespaced id and non-empty name");
  QM_TRY(spline.validate());
  if (spline.closed) return failure("roads must be open splines with explicit route endpoints");

  // Has to precede the metadata and marking checks, which build cross sections from the profile
  // and rely on its keys being ordered and filled.
  QM_TRY(validate_profile_keys(profile));
  QM_TRY(validate_structures(structures));
  QM_TRY(validate_metadata(metadata, profile));
  QM_TRY(validate_connectors(connectors));
  QM_TRY(validate_restrictions(metadata.restrictions));
  for (std::size_t index = 0; index < markings.size(); ++index) {
    QM_TRY(validate_marking(markings[index], index, profile));
  }
  return {};
}

}  // namespace engine::roads
