/*
 * Holds the data of a light together with its schema and its check. The schema fills the fields
 * one by one, while rules that span several fields, such as a single source of colour or a unit
 * that suits the kind, are enforced by validate alone. Call it on every definition that was read
 * or built by hand.
 */
#pragma once

#include <optional>
#include <string_view>

#include "support/result.hpp"
#include "support/schema.hpp"
#include "support/vectors.hpp"

namespace engine::mesh {

enum class LightEmitterKind { Point, Spot };

constexpr auto schema_of(schema::Of<LightEmitterKind>) { return schema::enumeration("point", "spot"); }

/// A light of a part or a world object, in its owner's frame.
struct LightEmitterDefinition {
  LightEmitterKind kind = LightEmitterKind::Point;
  glm::vec3 local_position_m;
  // Must have a length of about 1, for point lights as well.
  glm::vec3 local_direction;
  std::optional<float> color_temperature_k;  ///< a light has either this or `color_linear_rgb`
  std::optional<glm::vec3> color_linear_rgb;
  std::optional<float> luminous_flux_lm;       ///< point lights only
  std::optional<float> luminous_intensity_cd;  ///< spot lights only
  // The initial 0 does not pass validate, so a definition built in code has to set it.
  float range_m = 0.0f;
  float inner_cone_degrees = 25.0f;
  float outer_cone_degrees = 35.0f;
  // Must be above zero and no larger than `range_m`.
  float emissive_radius_m = 0.08f;
  bool casts_shadow = false;
  bool night_only = false;

  /// The message names `owner_id`.
  Result<> validate(std::string_view owner_id) const;

  bool operator==(const LightEmitterDefinition&) const = default;
};

constexpr auto schema_of(schema::Of<LightEmitterDefinition>) {
  using Self = LightEmitterDefinition;
  return schema::strict_record("LightEmitterDefinition", QM_FIELD(kind), QM_FIELD(local_position_m),
                               QM_FIELD(local_direction), QM_FIELD(color_temperature_k), QM_FIELD(color_linear_rgb),
                               QM_FIELD(luminous_flux_lm), QM_FIELD(luminous_intensity_cd), QM_FIELD(range_m),
                               QM_FIELD(inner_cone_degrees).or_default(), QM_FIELD(outer_cone_degrees).or_default(),
                               QM_FIELD(emissive_radius_m).or_default(), QM_FIELD(casts_shadow).or_default(),
                               QM_FIELD(night_only).or_default());
}

}  // namespace engine::mesh
