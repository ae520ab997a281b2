/*
 * Expands one list of folder names twice, into accessors for the embedded files and into a table
 * of sources, so the two cannot drift apart. The first call to catalog() loads each source into a
 * definition, and find_definition() searches that same list.
 */
#include "world_objects/catalog.hpp"

#include <algorithm>

// The folders of assets/world_objects, in catalog order.
// clang-format off
#define QM_FOR_EACH_WORLD_OBJECT(apply) \
  apply(apartment_midrise) \
  apply(flower_patch) \
  apply(fuel_canopy) \
  apply(grass_tuft) \
  apply(grass_tuft_far) \
  apply(grass_tuft_mid) \
  apply(light_pole) \
  apply(office_small) \
  apply(row_house) \
  apply(shop_house) \
  apply(tree_broadleaf) \
  apply(tree_conifer) \
  apply(warehouse) \
  apply(workbench) \
  apply(workshop_small)
// clang-format on

#define QM_OBJECT_FILES(folder) QM_EMBEDDED_FILE(folder##_description) QM_EMBEDDED_FILE(folder##_model)
// The model's bytes fill both the model and the collision field, so the visible shape is also the
// one to collide with.
#define QM_OBJECT_SOURCE(folder) \
  {#folder "/object.json", text_of(folder##_description()), folder##_model(), folder##_model()},

QM_FOR_EACH_WORLD_OBJECT(QM_OBJECT_FILES)

namespace engine::world_objects {
namespace {

std::vector<WorldObjectDefinition> load_builtin_world_objects() {
  const WorldObjectSource sources[] = {QM_FOR_EACH_WORLD_OBJECT(QM_OBJECT_SOURCE)};
  std::vector<WorldObjectDefinition> definitions;
  for (const WorldObjectSource& source : sources) {
    definitions.push_back(
        must(WorldObjectDefinition::load(source), fmt::format("invalid built-in world object {}", source.path)));
  }
  return definitions;
}

}  // namespace

std::span<const WorldObjectDefinition> catalog() {
  // Initialised once, even when threads race to the first call, and not changed afterwards, so
  // spans and pointers into it stay valid.
  static const std::vector<WorldObjectDefinition> definitions = load_builtin_world_objects();
  return definitions;
}

const WorldObjectDefinition* find_definition(std::string_view id) {
  const auto definitions = catalog();
  // Of equal ids, the first in catalog order wins.
  const auto found = std::ranges::find(definitions, id, &WorldObjectDefinition::id);
  return found == definitions.end() ? nullptr : &*found;
}

}  // namespace engine::world_objects
