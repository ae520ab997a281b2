#pragma once

#include <cstdint>
#include <map>
#include <optional>
#include <string>
#include <vector>

#include "mesh/light_emitter.hpp"
#include "support/json/at_most.hpp"
#include "support/schema.hpp"
#include "support/vectors.hpp"

namespace engine::parts {

/// Values by parameter name, in the byte order of the names.
template <class Value>
using ByName = std::map<std::string, Value, std::less<>>;

/// The form of a package's lists of textures, ports and substances, which no valid part comes near to filling.
using ShortList = json::AtMost<1024>;

/// Whether a part does something yet, or only holds its place in the inventory.
enum class PartStatus { Functional, Foundation };

constexpr auto schema_of(schema::Of<PartStatus>) { return schema::enumeration("functional", "foundation"); }

/// The members of a package that hold the part's assets.
struct PartAssetPaths {
  std::string model;
  std::optional<std::string> collision;
  std::optional<std::string> icon;
  std::vector<std::string> textures;
  std::optional<std::string> ports;
  std::optional<std::string> controller;
};

constexpr auto schema_of(schema::Of<PartAssetPaths>) {
  using Self = PartAssetPaths;
  return schema::strict_record("PartAssetPaths", QM_FIELD(model), QM_FIELD(collision), QM_FIELD(icon),
                               QM_FIELD(textures).or_default().via<ShortList>(), QM_FIELD(ports), QM_FIELD(controller));
}

/// A parameter that a player may set for each placed block.
struct PartConfigurationParameterDefinition {
  float default_value = 0.0f;
  float minimum = 0.0f;
  float maximum = 0.0f;
  std::string unit;
  float step = 0.1f;
};

constexpr auto schema_of(schema::Of<PartConfigurationParameterDefinition>) {
  using Self = PartConfigurationParameterDefinition;
  return schema::strict_record("PartConfigurationParameterDefinition", schema::field("default", &Self::default_value),
                               QM_FIELD(minimum), QM_FIELD(maximum), QM_FIELD(unit), QM_FIELD(step).or_default());
}

/// Which behaviour a part has, and the numbers that it is given.
struct PartSimulationDefinition {
  std::string adapter;
  ByName<float> parameters;
  ByName<PartConfigurationParameterDefinition> configuration;
};

constexpr auto schema_of(schema::Of<PartSimulationDefinition>) {
  using Self = PartSimulationDefinition;
  return schema::strict_record("PartSimulationDefinition", QM_FIELD(adapter), QM_FIELD(parameters).or_default(),
                               QM_FIELD(configuration).or_default());
}

/// What a manifest says about a part, and its definition keeps.
struct PartDescription {
  std::string id;  ///< canonical: "core:fluid_pump"
  std::string name;
  std::string short_name;
  float mass_kg = 0.0f;
  std::uint64_t cost_credits = 0;
  glm::uvec3 size_cells{1};
  glm::vec3 preview_color;
  std::string inventory_category;
  std::string description;
  bool uses_orientation = false;
  PartStatus status = PartStatus::Foundation;
  float displacement_fraction = 0.0f;  ///< the share of its box that displaces water
  bool seals_hull = false;
  PartAssetPaths assets;
  std::vector<mesh::LightEmitterDefinition> light_emitters;
  PartSimulationDefinition simulation;
};

}  // namespace engine::parts
