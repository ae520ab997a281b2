#include "parts/definition.hpp"

#include "support/functional.hpp"

namespace engine::parts {

std::optional<float> PartDefinition::parameter(std::string_view parameter_name) const {
  const float* value = find_value(simulation.parameters, parameter_name);
  return value ? std::optional(*value) : std::nullopt;
}

PartDefinition missing_definition(std::string_view id) {
  // The fields left out keep their defaults. `installed` thus stays false, which is what lets
  // `register_part` replace the placeholder later.
  PartDefinition placeholder{PartDescription{.id = std::string(id),
                                             .name = "MISSING PART",
                                             .short_name = "MISSING",
                                             .preview_color = {1.0f, 0.0f, 1.0f},
                                             .inventory_category = "MISSING",
                                             .description = "Install the part package that owns this item",
                                             .assets = {.model = "missing.glb"},
                                             .simulation = {.adapter = "missing"}}};
  // A placeholder has no package to take a mesh from, so the full box serves for both drawing and
  // collision.
  placeholder.render_geometry = placeholder.collision_geometry = cube_geometry();
  return placeholder;
}

const PartDefinition& unknown_part() {
  // One shared object, because `PartCatalog::definition` returns a reference to it for every kind
  // that it does not find.
  static const PartDefinition unknown = missing_definition("unknown:missing");
  return unknown;
}

}  // namespace engine::parts
