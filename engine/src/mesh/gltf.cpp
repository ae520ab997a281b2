/*
 * Checks that a parsed glTF document is consistent, so that readers can follow its indices and
 * byte ranges without tests of their own, and works out element sizes and node transforms.
 * `Document::validate` goes through views, accessors, primitives and the node hierarchy, and stops
 * at the first failure. Ranges are held against the length that each buffer declares; whether the
 * data is really that long is left to whoever holds it.
 */
#include "mesh/gltf.hpp"

#include <glm/gtc/matrix_transform.hpp>
#include <glm/gtc/type_ptr.hpp>

#include "support/text.hpp"

namespace engine::mesh::gltf {
namespace {

// Modes count up from 0 for points to 6 for triangle fans.
constexpr std::uint32_t last_mode = 6;
constexpr std::uint32_t min_stride = 4;
constexpr std::uint32_t max_stride = 252;

// An absent index passes. A required one converts to an optional that is set, so both kinds share
// this check.
template <class Item>
Result<> check_index(std::optional<Index> index, const std::vector<Item>& items, std::string_view noun) {
  if (index && *index >= items.size()) return failure("{} {} does not exist", noun, *index);
  return {};
}

Result<> check_view(const Document& document, const BufferView& view) {
  QM_TRY(check_index(view.buffer, document.buffers, "buffer"));
  // The sum is made in 64 bits, so that a large offset and length cannot wrap round and seem to
  // fit.
  if (std::uint64_t{view.byte_offset} + view.byte_length > document.buffers[view.buffer].byte_length) {
    return failure("a buffer view reaches beyond buffer {}", view.buffer);
  }
  if (view.byte_stride && (*view.byte_stride < min_stride || *view.byte_stride > max_stride)) {
    return failure("byte stride {} is invalid", *view.byte_stride);
  }
  return {};
}

/// A row of equal elements in a buffer view.
struct Run {
  Index view;
  // Counted from the start of the view, not of the buffer.
  std::uint64_t byte_offset;
  std::uint64_t count;
  std::uint64_t element_size;
};

Result<> check_run(const Document& document, const Run& run) {
  QM_TRY(check_index(run.view, document.buffer_views, "buffer view"));
  // Must come before the fit below, where `count - 1` would wrap.
  if (run.count == 0) return failure("an accessor has no elements");
  const BufferView& view = document.buffer_views[run.view];
  const std::uint64_t stride = view.byte_stride.value_or(run.element_size);
  // The last element needs its own size, not a whole stride: offset 12, three elements of 12 bytes
  // and a stride of 24 end at 12 + 48 + 12 = 72.
  if (stride < run.element_size || run.byte_offset + (run.count - 1) * stride + run.element_size > view.byte_length) {
    return failure("an accessor does not fit buffer view {}", run.view);
  }
  return {};
}

Result<> check_sparse(const Document& document, const Accessor& accessor) {
  const auto& [count, indices, values] = *accessor.sparse;
  const std::uint32_t type = indices.component_type;
  // Only unsigned integers can be indices. A sparse count of zero passes here but fails in
  // `check_run`.
  if (count > accessor.count || (type != unsigned_byte && type != unsigned_short && type != unsigned_int)) {
    return failure("a sparse accessor has invalid indices");
  }
  QM_TRY(check_run(document, {indices.buffer_view, indices.byte_offset, count, component_size(type)}));
  return check_run(document, {values.buffer_view, values.byte_offset, count, accessor.element_size()});
}

Result<> check_accessor(const Document& document, const Accessor& accessor) {
  // An unknown component type has size 0, which shows up here as an element of no bytes.
  if (accessor.element_size() == 0) return failure("component type {} is unknown", accessor.component_type);
  // Repeated from `check_run`, which an accessor without a view does not go through.
  if (accessor.count == 0) return failure("an accessor has no elements");
  if (accessor.buffer_view) {
    QM_TRY(check_run(document, {*accessor.buffer_view, accessor.byte_offset, accessor.count, accessor.element_size()}));
  }
  return accessor.sparse ? check_sparse(document, accessor) : Result<>{};
}

Result<> check_primitive(const Document& document, const Primitive& primitive) {
  if (primitive.mode > last_mode) return failure("primitive mode {} is unknown", primitive.mode);
  for (const auto& [name, accessor] : primitive.attributes) {
    QM_TRY(check_index(accessor, document.accessors, "accessor"));
  }
  QM_TRY(check_index(primitive.indices, document.accessors, "accessor"));
  return check_index(primitive.material, document.materials, "material");
}

/// A node with two ways to it would be walked twice, and a chain of such nodes all but for ever.
Result<> check_hierarchy(const Document& document) {
  std::vector<bool> reached(document.nodes.size());
  const auto reach = [&](Index node) -> Result<> {
    QM_TRY(check_index(node, document.nodes, "node"));
    if (reached[node]) return failure("node {} is reached twice", node);
    reached[node] = true;
    return {};
  };

  // Children are marked for the whole document, so a node has at most one parent. Nodes in a cycle
  // are each marked by the one before, so a scene that names one of them as a root fails, and no
  // walk from a scene can enter the cycle.
  for (const Node& node : document.nodes) {
    QM_TRY(check_index(node.mesh, document.meshes, "mesh"));
    for (const Index child : node.children) QM_TRY(reach(child));
  }
  for (const Scene& scene : document.scenes) {
    // Clearing the marks afterwards cannot free a child: a root that is also a child has already
    // failed.
    for (const Index root : scene.nodes) QM_TRY(reach(root));
    // Scenes may share their roots.
    for (const Index root : scene.nodes) reached[root] = false;
  }
  return check_index(document.scene, document.scenes, "scene");
}

}  // namespace

std::size_t component_size(std::uint32_t component_type) {
  switch (component_type) {
    case signed_byte:
    case unsigned_byte: return 1;
    case signed_short:
    case unsigned_short: return 2;
    case unsigned_int:
    case single_float: return 4;
    default: return 0;
  }
}

std::size_t Accessor::component_count() const {
  // Indexed by the value of `ElementType`, so the order here must follow its enumerators.
  constexpr std::array<std::size_t, 7> counts{1, 2, 3, 4, 4, 9, 16};
  return counts[std::to_underlying(type)];
}

// A matrix, stored column by column, takes the place of the three parts. Otherwise a point is
// scaled, then rotated, then moved: with scale 2, no rotation and a shift of 5, x = 1 becomes 7.
glm::mat4 Node::local_transform() const {
  if (matrix) return glm::make_mat4(matrix->data());
  const glm::mat4 identity(1.0f);
  return glm::translate(identity, translation) * glm::mat4_cast(rotation) * glm::scale(identity, scale);
}

Result<> Document::validate() const {
  // The dot matters: "2.0" and "2.1" pass, "20.0" does not.
  if (!asset.version.starts_with("2.")) return failure("glTF version {} is unsupported", text::quoted(asset.version));
  if (!extensions_required.empty()) {
    return failure("required extension {} is unsupported", text::quoted(extensions_required.front()));
  }
  for (const BufferView& view : buffer_views) QM_TRY(check_view(*this, view));
  for (const Accessor& accessor : accessors) QM_TRY(check_accessor(*this, accessor));
  for (const Mesh& mesh : meshes) {
    for (const Primitive& primitive : mesh.primitives) QM_TRY(check_primitive(*this, primitive));
  }
  return check_hierarchy(*this);
}

}  // namespace engine::mesh::gltf
