/*
 * Flattens the node tree of a GLB scene into one vertex list and one index list. The walk goes
 * from each root down to its children and carries the product of the transforms along, so that
 * vertices land in the object's own frame. A failure passes up through the recursion and discards
 * what was gathered.
 */
#include "world_objects/object_mesh.hpp"

#include <glm/mat3x3.hpp>

#include "mesh/glb.hpp"

namespace engine::world_objects {
namespace {

namespace gltf = mesh::gltf;

struct Import {
  const mesh::Glb& glb;
  const mesh::MaterialOverrides& overrides;
  WorldObjectMesh result;

  // A node's own primitives come before those of its children. A mesh that several nodes share is
  // appended once for each of them, under that node's transform.
  Result<> append_node_meshes(const gltf::Node& node, const glm::mat4& parent_transform) {
    const glm::mat4 transform = parent_transform * node.local_transform();
    for (const gltf::Primitive& primitive : glb.primitives(node)) {
      // Taken before the vertices are appended, since it is the offset for this primitive's
      // indices: after 24 earlier vertices, index 5 becomes 29.
      const auto first_vertex = static_cast<std::uint32_t>(result.vertices.size());
      QM_TRY(append_vertices(primitive, transform));
      QM_TRY(append_indices(primitive, first_vertex));
    }
    for (const gltf::Index child : node.children) QM_TRY(append_node_meshes(glb.document().nodes[child], transform));
    return {};
  }

  Result<> append_vertices(const gltf::Primitive& primitive, const glm::mat4& transform) {
    if (primitive.mode != gltf::triangles_mode) return failure("world-object primitives must be triangles");
    const auto positions = glb.read_vectors(primitive, "POSITION");
    if (!positions) return failure("world-object primitive has no POSITION");
    const auto normals = glb.read_vectors(primitive, "NORMAL");
    if (!normals) return failure("world-object primitive has no NORMAL");
    if (normals->size() != positions->size()) return failure("world-object POSITION/NORMAL counts differ");
    const mesh::SurfaceMaterial material = QM_TRY(glb.surface_material(primitive, overrides));
    const auto colors = glb.read_colors(primitive);
    if (colors && colors->size() != positions->size()) return failure("world-object POSITION/COLOR_0 counts differ");

    // The inverse transpose keeps normals at right angles to their surface under uneven scale:
    // with x doubled, the normal (1, 1, 0) turns to (0.5, 1, 0) before it is brought to unit
    // length.
    const glm::mat3 normal_transform = glm::inverse(glm::transpose(glm::mat3(transform)));
    for (std::size_t index = 0; index < positions->size(); ++index) {
      result.vertices.push_back({.position = mesh::transform_point(transform, (*positions)[index]),
                                 .normal = normalize_or_zero(normal_transform * (*normals)[index]),
                                 .color = colors ? material.base_color * (*colors)[index] : material.base_color,
                                 .material = material});
    }
    return {};
  }

  Result<> append_indices(const gltf::Primitive& primitive, std::uint32_t first_vertex) {
    const std::size_t vertex_count = result.vertices.size() - first_vertex;
    const std::vector<std::uint32_t> indices = glb.read_indices(primitive, vertex_count);
    if (indices.size() % 3 != 0) return failure("world-object index count is not triangular");
    for (const std::uint32_t index : indices) {
      // Checked against this primitive's own count: an index too large would otherwise name a
      // vertex of a later primitive, or none at all.
      if (index >= vertex_count) {
        return failure("world-object index {} lies outside its {} vertices", index, vertex_count);
      }
      result.indices.push_back(first_vertex + index);
    }
    return {};
  }
};

}  // namespace

Result<WorldObjectMesh> mesh_from_glb(ByteView file, const mesh::MaterialOverrides& overrides) {
  const mesh::Glb glb = QM_TRY(with_context("model.glb", mesh::Glb::read(file)));
  if (!glb.has_binary_chunk()) return failure("world-object model must be a self-contained GLB");
  const gltf::Document& document = glb.document();
  if (document.scenes.empty()) return failure("world-object GLB contains no scene");

  Import reading{glb, overrides};
  // A file that names no default scene gets its first one, which the check above has shown to
  // exist.
  for (const gltf::Index root : document.scenes[document.scene.value_or(0)].nodes) {
    QM_TRY(reading.append_node_meshes(document.nodes[root], glm::mat4(1.0f)));
  }
  if (reading.result.indices.empty()) return failure("world-object GLB contains no mesh");
  return std::move(reading.result);
}

}  // namespace engine::world_objects
