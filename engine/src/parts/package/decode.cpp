/*
 * Turns a package's members into a part definition. The manifest is read first, and its asset
 * paths are matched against the members in both directions before any port list or mesh is
 * decoded. The first failure ends the work, so a caller gets either a complete part or one reason.
 */
#include "parts/package/decode.hpp"

#include <algorithm>

#include "parts/package/model_import.hpp"
#include "support/json.hpp"

namespace engine::parts {
namespace {

constexpr std::size_t max_collision_elements = 65'536;

// The overrides are needed only while the render mesh is imported; the rest goes on into the
// definition.
struct Manifest : PartDescription {
  mesh::MaterialOverrides material_overrides;
};

constexpr auto schema_of(schema::Of<Manifest>) {
  using Self = Manifest;
  return schema::strict_record("Manifest", QM_FIELD(id), QM_FIELD(name), QM_FIELD(short_name), QM_FIELD(mass_kg),
                               QM_FIELD(cost_credits), QM_FIELD(size_cells).or_default(), QM_FIELD(preview_color),
                               QM_FIELD(inventory_category), QM_FIELD(description), QM_FIELD(uses_orientation),
                               QM_FIELD(status), QM_FIELD(displacement_fraction), QM_FIELD(seals_hull),
                               QM_FIELD(assets), QM_FIELD(light_emitters).or_default(),
                               QM_FIELD(material_overrides).or_default(), QM_FIELD(simulation));
}

template <class Document>
Result<Document> read_document(const PackageMembers& members, std::string_view path) {
  const ByteView bytes = QM_TRY(get(members, path));
  return with_context(path, json::read<Document>(text_of(bytes)));
}

/// A member that the manifest names, and what its name must end in.
struct Asset {
  std::string path;
  std::vector<std::string_view> extensions;
  std::string_view complaint;

  bool has_fitting_extension() const {
    // Upper case is accepted, so "Hull.GLB" fits ".glb"; a name without an extension gives an
    // empty text, which fits nothing.
    return std::ranges::count(extensions, text::ascii_lowercase(platform::Path(path).extension().native())) > 0;
  }
};

std::vector<Asset> assets_named_by(const PartAssetPaths& paths) {
  // The order here decides which complaint is reported when several assets are at fault. Only the
  // model is mandatory.
  std::vector<Asset> assets{{paths.model, {".glb"}, "render model must be a .glb asset"}};
  if (paths.collision) assets.push_back({*paths.collision, {".glb"}, "collision asset must be a .glb"});
  if (paths.icon) assets.push_back({*paths.icon, {".png", ".ktx2"}, "icon asset must be PNG or KTX2"});
  for (const std::string& texture : paths.textures) {
    assets.push_back({texture, {".png", ".jpg", ".ktx2", ".jpeg"}, "texture assets must be PNG, KTX2, or JPEG"});
  }
  if (paths.ports) assets.push_back({*paths.ports, {".json"}, "ports asset must be JSON"});
  if (paths.controller) assets.push_back({*paths.controller, {".wasm"}, "controller asset must be WebAssembly"});
  return assets;
}

/// The package holds exactly what its manifest names, each in a file of the right type.
Result<> validate_asset_paths(const PartAssetPaths& paths, const PackageMembers& members) {
  const std::vector<Asset> assets = assets_named_by(paths);
  // Presence is settled for all assets before any extension is looked at. The later calls to
  // members.at rely on it, since `at` throws for an absent path.
  for (const Asset& asset : assets) QM_TRY(get(members, asset.path));
  for (const Asset& asset : assets) {
    if (!asset.has_fitting_extension()) return failure("{}", asset.complaint);
  }
  for (const auto& [path, bytes] : members) {
    // The manifest is exempt, as it need not list itself.
    if (path != manifest_path && std::ranges::find(assets, path, &Asset::path) == assets.end()) {
      return failure("unreferenced package member {}", path);
    }
  }
  return {};
}

Result<> validate_collision_geometry(std::size_t vertex_count, std::size_t face_count) {
  // Both limits are inclusive and much tighter than the importer's own million: 65,536 vertices
  // pass, 65,537 fail.
  if (vertex_count <= max_collision_elements && face_count <= max_collision_elements) return {};
  return failure("collision mesh exceeds {0} vertices or {0} triangles", max_collision_elements);
}

Result<PartGeometry> collision_geometry_of(const PartAssetPaths& paths, const PackageMembers& members) {
  if (!paths.collision) return cube_geometry();
  // No overrides apply here: the manifest's go to the render mesh alone.
  PartGeometry geometry = QM_TRY(geometry_from_glb_with_overrides(members.at(*paths.collision), {}));
  QM_TRY(validate_collision_geometry(geometry.vertices.size(), geometry.faces.size()));
  return geometry;
}

}  // namespace

Result<PartDefinition> decode_package(const PackageMembers& members) {
  const Manifest manifest = QM_TRY(read_document<Manifest>(members, manifest_path));
  for (const auto& [material, values] : manifest.material_overrides) {
    if (!values.validate()) return failure("part.json contains an invalid material override");
  }
  const PartAssetPaths& assets = manifest.assets;
  QM_TRY(validate_asset_paths(assets, members));

  // Copies the descriptive fields; ports, geometry, hash and the installed flag are filled in
  // below.
  PartDefinition part{manifest};
  if (assets.ports) {
    Ports ports = QM_TRY(read_document<Ports>(members, *assets.ports));
    part.transport_ports = std::move(ports.transport_ports);
    part.logic_ports = std::move(ports.logic_ports);
  }
  part.render_geometry =
      QM_TRY(geometry_from_glb_with_overrides(members.at(assets.model), manifest.material_overrides));
  part.collision_geometry = QM_TRY(collision_geometry_of(assets, members));
  // The hash covers every member, so a changed icon alters it even though no icon is decoded here.
  part.content_hash = canonical_content_hash(members);
  part.installed = true;
  return part;
}

}  // namespace engine::parts
