/*
 * Flattens the default scene of a GLB file into one triangle mesh. Importer walks the node tree,
 * multiplies the transforms down from the roots, and appends each primitive's vertices and faces
 * to a single geometry, with a color and a material per face. Declared sizes are checked against
 * the limits before vertices are read, and any failure discards the whole import.
 */
#include "parts/package/model_import.hpp"

#include <algorithm>
#include <map>

#include <glm/matrix.hpp>

#include "mesh/glb.hpp"

namespace engine::parts {
namespace {

namespace gltf = mesh::gltf;

constexpr std::size_t max_glb_mebibytes = 32;
constexpr int max_node_depth = 64;
constexpr std::size_t max_model_vertices = 1'000'000;
constexpr std::size_t max_model_triangles = 1'000'000;
constexpr std::size_t min_model_vertices = 4;
// A uniform scale s has the determinant s cubed: 0.002 gives 8e-9 and is refused, 0.003 gives
// 2.7e-8 and passes.
constexpr float singular_determinant = 1e-8f;

bool are_finite(const std::vector<glm::vec3>& points) {
  return std::ranges::all_of(points, [](const glm::vec3& point) { return is_finite(point); });
}

// The 3x3 part leaves translation out. A value near zero means that the transform flattens the
// mesh, a negative one that it mirrors it.
float determinant_of(const glm::mat4& transform) { return glm::determinant(glm::mat3(transform)); }

Result<> check_transform(const glm::mat4& transform) {
  for (int column = 0; column < 4; ++column) {
    if (!is_finite(transform[column])) return failure("model node has a non-finite transform");
  }
  if (std::abs(determinant_of(transform)) <= singular_determinant) {
    return failure("model node has a singular transform");
  }
  return {};
}

// Keeps references to the file and the overrides, so both must outlive it. After each primitive,
// the faces index the joint vertex list, and face_colors and face_materials are as long as faces.
class Importer {
 public:
  Importer(const mesh::Glb& glb, const mesh::MaterialOverrides& overrides) : glb_(glb), overrides_(overrides) {}

  /// Takes the nodes from the last to the first, each before its children.
  Result<> add_nodes(const std::vector<gltf::Index>& nodes, const glm::mat4& parent, int depth) {
    // The recursion below also runs for leaves. The empty test lets a leaf at depth 64 pass, whose
    // empty child list arrives at depth 65.
    if (!nodes.empty() && depth > max_node_depth) {
      return failure("model node hierarchy exceeds {} levels", max_node_depth);
    }
    for (auto index = nodes.rbegin(); index != nodes.rend(); ++index) {
      const gltf::Node& node = glb_.document().nodes[*index];
      const glm::mat4 world = parent * node.local_transform();
      // The combined transform is tested, because small scales multiply: 0.04 inside 0.04 is
      // 0.0016, whose cube is below the limit.
      QM_TRY(check_transform(world));
      for (const gltf::Primitive& primitive : glb_.primitives(node)) QM_TRY(add_primitive(primitive, world));
      QM_TRY(add_nodes(node.children, world, depth + 1));
    }
    return {};
  }

  PartGeometry finish() && { return std::move(geometry_); }

 private:
  Result<> check_room_for(std::size_t vertex_count, std::size_t index_count) const {
    if (geometry_.vertices.size() + vertex_count > max_model_vertices ||
        geometry_.faces.size() + index_count / 3 > max_model_triangles) {
      return failure("model exceeds {} vertices or {} triangles", max_model_vertices, max_model_triangles);
    }
    return {};
  }

  Result<std::vector<std::uint32_t>> read_triangles(const gltf::Primitive& primitive, std::size_t vertex_count) const {
    std::vector<std::uint32_t> indices = glb_.read_indices(primitive, vertex_count);
    if (primitive.mode != gltf::triangles_mode || indices.size() % 3 != 0) {
      return failure("model primitives must be indexed triangles");
    }
    if (std::ranges::max(indices) >= vertex_count) return failure("mesh primitive index is outside POSITION data");
    QM_TRY(check_room_for(vertex_count, indices.size()));
    return indices;
  }

  /// Worked out once for each material: its name may be megabytes long, and serve every one of a million triangles.
  Result<mesh::SurfaceMaterial> material_of(const gltf::Primitive& primitive) {
    if (const mesh::SurfaceMaterial* known = find_value(materials_, primitive.material)) return *known;
    return materials_[primitive.material] = QM_TRY(glb_.surface_material(primitive, overrides_));
  }

  Result<> add_primitive(const gltf::Primitive& primitive, const glm::mat4& world) {
    // Goes by the declared counts, so an oversized primitive is refused without loading its
    // vertices.
    QM_TRY(check_room_for(glb_.element_count(primitive.attribute("POSITION")), glb_.element_count(primitive.indices)));
    std::optional<std::vector<glm::vec3>> positions = glb_.read_vectors(primitive, "POSITION");
    if (!positions) return failure("mesh primitive has no POSITION");
    if (!are_finite(*positions)) return failure("mesh primitive has non-finite POSITION data");
    const std::vector<std::uint32_t> indices = QM_TRY(read_triangles(primitive, positions->size()));
    for (glm::vec3& position : *positions) position = mesh::transform_point(world, position);
    // Finite inputs can still overflow to infinity in the multiplication.
    if (!are_finite(*positions)) return failure("mesh transform produced non-finite POSITION data");
    const mesh::SurfaceMaterial material = QM_TRY(material_of(primitive));

    // Indices are local to their primitive: with 100 vertices already gathered, 0, 1, 2 become
    // 100, 101, 102.
    const auto base = static_cast<std::uint32_t>(geometry_.vertices.size());
    const bool is_mirrored = determinant_of(world) < 0.0f;
    geometry_.vertices.insert(geometry_.vertices.end(), positions->begin(), positions->end());
    for (std::size_t first = 0; first < indices.size(); first += 3) {
      std::array face{base + indices[first], base + indices[first + 1], base + indices[first + 2]};
      // Mirroring reverses the winding, so swapping two corners keeps the triangle's outer side
      // facing outward.
      if (is_mirrored) std::swap(face[1], face[2]);
      geometry_.faces.push_back(face);
    }
    // Only the faces just added get this material, since resize leaves existing entries alone.
    geometry_.face_colors.resize(geometry_.faces.size(), material.base_color);
    geometry_.face_materials.resize(geometry_.faces.size(), material);
    return {};
  }

  const mesh::Glb& glb_;
  const mesh::MaterialOverrides& overrides_;
  std::map<std::optional<gltf::Index>, mesh::SurfaceMaterial> materials_;
  PartGeometry geometry_;
};

}  // namespace

Result<PartGeometry> geometry_from_glb_with_overrides(ByteView file, const mesh::MaterialOverrides& overrides) {
  if (file.size() > max_glb_mebibytes << 20) return failure("model.glb exceeds {} MiB limit", max_glb_mebibytes);
  const mesh::Glb glb = QM_TRY(with_context("model.glb", mesh::Glb::read(file)));
  if (!glb.has_binary_chunk()) return failure("model must be a self-contained GLB");
  const gltf::Document& document = glb.document();
  // With no scene selected there is exactly one, so index 0 below exists.
  if (!document.scene && document.scenes.size() != 1) return failure("model must select one default scene");

  Importer importer(glb, overrides);
  QM_TRY(importer.add_nodes(document.scenes[document.scene.value_or(0)].nodes, glm::mat4(1.0f), 0));
  PartGeometry geometry = std::move(importer).finish();
  if (geometry.vertices.size() < min_model_vertices) return failure("model contains no triangle mesh");
  return geometry;
}

}  // namespace engine::parts
