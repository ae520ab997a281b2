/*
 * Decides whether a light definition is physically sensible. Three helpers each judge one aspect:
 * its shape, its colour and its unit of brightness. validate tests the shape first and turns the
 * outcome into one of two messages.
 */
#include "mesh/light_emitter.hpp"

#include "mesh/surface_material.hpp"

namespace engine::mesh {
namespace {

constexpr float min_color_temperature_k = 1000.0f;
constexpr float max_color_temperature_k = 20000.0f;
constexpr float right_angle_degrees = 90.0f;

bool has_valid_shape(const LightEmitterDefinition& light) {
  // Bounds on the squared length save a square root and allow the length itself to be off by about
  // 0.5 percent. A zero vector fails.
  const float direction_squared = length_squared(light.local_direction);
  const bool placed = is_finite(light.local_position_m) && direction_squared >= 0.99f && direction_squared <= 1.01f;
  const bool sized = is_finite_positive(light.range_m) && is_finite_positive(light.emissive_radius_m) &&
                     light.emissive_radius_m <= light.range_m;
  // The chain also keeps the outer cone from being negative. Point lights are held to it too, and
  // pass with the default angles.
  const bool cones_nest = light.inner_cone_degrees >= 0.0f && light.inner_cone_degrees <= light.outer_cone_degrees &&
                          light.outer_cone_degrees < right_angle_degrees;
  return placed && sized && cones_nest;
}

float luminance(const glm::vec3& rgb) { return 0.2126f * rgb.x + 0.7152f * rgb.y + 0.0722f * rgb.z; }

bool has_one_color(const LightEmitterDefinition& light) {
  const std::optional<glm::vec3>& rgb = light.color_linear_rgb;
  if (const std::optional<float>& kelvin = light.color_temperature_k) {
    // A temperature next to a colour fails even if both are valid.
    return !rgb && *kelvin >= min_color_temperature_k && *kelvin <= max_color_temperature_k;
  }
  // Black is a valid colour but would give no light, so the luminance must be above zero.
  return rgb && is_color(*rgb) && luminance(*rgb) > 0.0f;
}

bool has_unit_of_its_kind(const LightEmitterDefinition& light) {
  const bool is_point = light.kind == LightEmitterKind::Point;
  const std::optional<float>& own = is_point ? light.luminous_flux_lm : light.luminous_intensity_cd;
  const std::optional<float>& other = is_point ? light.luminous_intensity_cd : light.luminous_flux_lm;
  // A value in the other kind's unit is an error rather than being ignored.
  return own && is_finite_positive(*own) && !other;
}

}  // namespace

Result<> LightEmitterDefinition::validate(std::string_view owner_id) const {
  if (!has_valid_shape(*this)) return failure("{} has an invalid light emitter", owner_id);
  if (!has_one_color(*this) || !has_unit_of_its_kind(*this)) {
    return failure("{} must declare exactly one valid color and the physical unit required by its emitter kind",
                   owner_id);
  }
  return {};
}

}  // namespace engine::mesh
