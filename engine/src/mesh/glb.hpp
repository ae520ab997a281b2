#pragma once

#include <cstdint>
#include <optional>
#include <span>
#include <string_view>
#include <vector>

#include "mesh/gltf.hpp"
#include "mesh/surface_material.hpp"
#include "support/bytes.hpp"
#include "support/result.hpp"

namespace engine::mesh {

/// A validated file in the binary form of glTF 2.0. It borrows the file's bytes, and reads nothing but them.
class Glb {
 public:
  static Result<Glb> read(ByteView file);

  const gltf::Document& document() const { return document_; }
  bool has_binary_chunk() const { return binary_.has_value(); }

  /// Those of the node's mesh, if it has one.
  std::span<const gltf::Primitive> primitives(const gltf::Node& node) const;

  /// How many elements the accessor declares, 0 for none: what to hold against a limit before reading it.
  std::size_t element_count(std::optional<gltf::Index> accessor) const;

  /// An attribute of three floats, such as "POSITION" or "NORMAL". None when the primitive lacks it, when it has
  /// another form, or when its data is not in this file.
  std::optional<std::vector<glm::vec3>> read_vectors(const gltf::Primitive& primitive, std::string_view name) const;

  /// The red, green and blue of "COLOR_0"; none as for `read_vectors`.
  std::optional<std::vector<glm::vec3>> read_colors(const gltf::Primitive& primitive) const;

  /// The primitive's indices, unchecked; when it has none that can be read, each of its vertices in turn.
  std::vector<std::uint32_t> read_indices(const gltf::Primitive& primitive, std::size_t vertex_count) const;

  /// The primitive's material under its override. Fails unless the two make a valid material.
  Result<SurfaceMaterial> surface_material(const gltf::Primitive& primitive, const MaterialOverrides& overrides) const;

 private:
  Glb() = default;

  const gltf::Accessor* find_accessor(std::optional<gltf::Index> index) const;
  std::optional<Bytes> packed_elements(const gltf::Accessor& accessor) const;
  bool is_in_file(gltf::Index view) const;
  bool is_readable(const gltf::Accessor& accessor) const;
  Bytes gather(gltf::Index view, std::size_t offset, std::size_t count, std::size_t size) const;

  gltf::Document document_;
  std::optional<ByteView> binary_;
};

/// The point under a node's transform.
inline glm::vec3 transform_point(const glm::mat4& transform, const glm::vec3& point) {
  return glm::vec3(transform[0] * point.x + transform[1] * point.y + transform[2] * point.z + transform[3]);
}

}  // namespace engine::mesh
