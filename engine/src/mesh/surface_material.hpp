#pragma once

#include <map>
#include <optional>
#include <string>

#include "support/schema.hpp"
#include "support/vectors.hpp"

namespace engine::mesh {

/// Whether the value lies from 0 to 1. NaN does not.
inline bool is_fraction(float value) { return value >= 0.0f && value <= 1.0f; }

/// Whether red, green and blue each lie from 0 to 1.
inline bool is_color(const glm::vec3& rgb) { return is_fraction(rgb.x) && is_fraction(rgb.y) && is_fraction(rgb.z); }

/// The physical material of a triangle.
struct SurfaceMaterial {
  glm::vec3 base_color;
  glm::vec3 emissive;
  float metallic = 0.0f;
  float roughness = 0.0f;
  float transmission = 0.0f;
  float retroreflectivity = 0.0f;

  /// Whether every value is finite and within its bounds. Only the emissive colour may exceed 1.
  bool validate() const;

  bool operator==(const SurfaceMaterial&) const = default;
};

/// What a package says about one material of its model, over what the model says.
struct SurfaceMaterialOverride {
  std::optional<float> metallic;
  std::optional<float> roughness;
  std::optional<float> transmission;
  std::optional<float> retroreflectivity;

  /// Whether each value that is given lies from 0 to 1.
  bool validate() const;

  bool operator==(const SurfaceMaterialOverride&) const = default;
};

constexpr auto schema_of(schema::Of<SurfaceMaterialOverride>) {
  using Self = SurfaceMaterialOverride;
  return schema::strict_record("SurfaceMaterialOverride", QM_FIELD(metallic), QM_FIELD(roughness),
                               QM_FIELD(transmission), QM_FIELD(retroreflectivity));
}

/// By material name. "*" stands for every material without an entry of its own; the two are never merged.
using MaterialOverrides = std::map<std::string, SurfaceMaterialOverride>;

}  // namespace engine::mesh
