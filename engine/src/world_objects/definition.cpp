/*
 * Turns the JSON description and GLB bytes of one world object into a checked definition. The
 * description is read first, because its material overrides are needed to build the model mesh.
 * The first step that fails ends the load with its error, so no half-filled definition gets out.
 */
#include "world_objects/definition.hpp"

#include "support/json.hpp"

namespace engine::world_objects {
namespace {

/// The document "object.json".
struct WorldObjectManifest {
  std::string id;
  std::string name;
  std::string model;
  std::string collision;
  bool casts_shadow = false;
  bool receives_shadow = false;
  std::vector<mesh::LightEmitterDefinition> light_emitters;
  mesh::MaterialOverrides material_overrides;
};

constexpr auto schema_of(schema::Of<WorldObjectManifest>) {
  using Self = WorldObjectManifest;
  return schema::record("WorldObjectManifest", QM_FIELD(id), QM_FIELD(name), QM_FIELD(model), QM_FIELD(collision),
                        QM_FIELD(casts_shadow), QM_FIELD(receives_shadow), QM_FIELD(light_emitters).or_default(),
                        QM_FIELD(material_overrides).or_default());
}

}  // namespace

Result<WorldObjectDefinition> WorldObjectDefinition::load(const WorldObjectSource& source) {
  WorldObjectManifest manifest =
      QM_TRY(with_context("object.json", json::read<WorldObjectManifest>(source.description)));
  // Only the presence of a colon is tested: "a:b" passes and "ab" does not.
  if (!manifest.id.contains(':')) return failure("id must be namespaced text");
  // The name is compared but not opened; the bytes to read are in source.model.
  if (manifest.model != "model.glb") return failure("built-in model path must be model.glb");

  WorldObjectMesh model_mesh = QM_TRY(mesh_from_glb(source.model, manifest.material_overrides));
  // The overrides go to the visible mesh alone; this one keeps the materials of its file.
  WorldObjectMesh collision_mesh = QM_TRY(mesh_from_glb(source.collision, {}));
  // This has to come before the return below, which moves the id and the lights out of the
  // manifest.
  for (const mesh::LightEmitterDefinition& light : manifest.light_emitters) QM_TRY(light.validate(manifest.id));
  return WorldObjectDefinition{.id = std::move(manifest.id),
                               .name = std::move(manifest.name),
                               .model_mesh = std::move(model_mesh),
                               .collision_mesh = std::move(collision_mesh),
                               .casts_shadow = manifest.casts_shadow,
                               .receives_shadow = manifest.receives_shadow,
                               .light_emitters = std::move(manifest.light_emitters),
                               .material_overrides = std::move(manifest.material_overrides)};
}

}  // namespace engine::world_objects
