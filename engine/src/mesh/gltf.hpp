/*
 * Maps the JSON of a glTF document onto plain structs, each paired with a schema that ties its
 * members to their keys. The structs refer to each other by position in the lists of Document:
 * scenes name nodes, nodes name meshes and child nodes, primitives name accessors and materials,
 * accessors name views, and views name buffers. The schemas put no bounds on these positions, so
 * Document::validate has to succeed before one is followed.
 */
#pragma once

#include <array>
#include <cstdint>
#include <map>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include <glm/mat4x4.hpp>

#include "support/functional.hpp"
#include "support/json/at_most.hpp"
#include "support/schema.hpp"
#include "support/vectors.hpp"

/// As much of the glTF 2.0 document as static meshes need, and the constants of its binary container.
namespace engine::mesh::gltf {

inline constexpr std::uint32_t glb_magic = 0x46546C67;
inline constexpr std::uint32_t glb_version = 2;
// Three 32-bit fields: the magic, the version and the length of the whole file.
inline constexpr std::size_t glb_header_size = 12;
inline constexpr std::uint32_t json_chunk = 0x4E4F534A;
inline constexpr std::uint32_t binary_chunk = 0x004E4942;

// The values that component_type may hold. glTF has no signed 32-bit component, hence the gap in
// the numbers.
inline constexpr std::uint32_t signed_byte = 5120;
inline constexpr std::uint32_t unsigned_byte = 5121;
inline constexpr std::uint32_t signed_short = 5122;
inline constexpr std::uint32_t unsigned_short = 5123;
inline constexpr std::uint32_t unsigned_int = 5125;
inline constexpr std::uint32_t single_float = 5126;

// Also the initial value of Primitive::mode, so a primitive that states no mode is a list of
// triangles.
inline constexpr std::uint32_t triangles_mode = 4;

/// A place in one of the document's lists.
using Index = std::uint32_t;

struct Asset {
  std::string version;
};

constexpr auto schema_of(schema::Of<Asset>) {
  using Self = Asset;
  return schema::record("Asset", QM_FIELD(version));
}

struct Buffer {
  std::uint32_t byte_length = 0;
  std::optional<std::string> uri;  ///< never opened: such a buffer supplies no data
};

constexpr auto schema_of(schema::Of<Buffer>) {
  using Self = Buffer;
  // Keys are spelled out where the JSON name differs from the member's; QM_FIELD serves where the
  // two agree.
  return schema::record("Buffer", schema::field("byteLength", &Self::byte_length), QM_FIELD(uri));
}

struct BufferView {
  Index buffer = 0;
  std::uint32_t byte_offset = 0;
  std::uint32_t byte_length = 0;
  // Bytes from the start of one element to the start of the next. Without it, glTF takes the
  // elements as tightly packed.
  std::optional<std::uint32_t> byte_stride;
};

constexpr auto schema_of(schema::Of<BufferView>) {
  using Self = BufferView;
  return schema::record("BufferView", QM_FIELD(buffer), schema::field("byteOffset", &Self::byte_offset).or_default(),
                        schema::field("byteLength", &Self::byte_length),
                        schema::field("byteStride", &Self::byte_stride));
}

/// Where a sparse accessor keeps the places of its substitutions, or their values.
struct SparseList {
  Index buffer_view = 0;
  std::uint32_t byte_offset = 0;
  std::uint32_t component_type = 0;  ///< of the places only
};

constexpr auto schema_of(schema::Of<SparseList>) {
  using Self = SparseList;
  // One record reads both lists of a sparse accessor. The list of values has no componentType of
  // its own, so the key may be missing and the member then stays 0.
  return schema::record("SparseList", schema::field("bufferView", &Self::buffer_view),
                        schema::field("byteOffset", &Self::byte_offset).or_default(),
                        schema::field("componentType", &Self::component_type).or_default());
}

// Replaces `count` elements of an accessor: `indices` says which ones and `values` holds their new
// contents, in the same order.
struct Sparse {
  std::uint32_t count = 0;
  SparseList indices;
  SparseList values;
};

constexpr auto schema_of(schema::Of<Sparse>) {
  using Self = Sparse;
  return schema::record("Sparse", QM_FIELD(count), QM_FIELD(indices), QM_FIELD(values));
}

// The order must match the names in the schema below, which carries no other link between a name
// and its enumerator.
enum class ElementType { Scalar, Vec2, Vec3, Vec4, Mat2, Mat3, Mat4 };

constexpr auto schema_of(schema::Of<ElementType>) {
  return schema::enumeration("SCALAR", "VEC2", "VEC3", "VEC4", "MAT2", "MAT3", "MAT4");
}

/// The bytes of one component; 0 for a number that names no component type.
std::size_t component_size(std::uint32_t component_type);

struct Accessor {
  std::optional<Index> buffer_view;  ///< none for all zeros
  // Counts from the start of the view, not of the buffer. With a view at 100, an offset of 12 and
  // a stride of 24, element 2 begins at byte 100 + 12 + 48 = 160 of the buffer.
  std::uint32_t byte_offset = 0;
  std::uint32_t component_type = 0;
  std::uint32_t count = 0;
  ElementType type = ElementType::Scalar;
  std::optional<Sparse> sparse;

  std::size_t component_count() const;
  // A Vec3 of single_float takes 3 * 4 = 12 bytes. An unknown component type gives 0, so check
  // before dividing by the result.
  std::size_t element_size() const { return component_count() * component_size(component_type); }
};

constexpr auto schema_of(schema::Of<Accessor>) {
  using Self = Accessor;
  return schema::record("Accessor", schema::field("bufferView", &Self::buffer_view),
                        schema::field("byteOffset", &Self::byte_offset).or_default(),
                        schema::field("componentType", &Self::component_type), QM_FIELD(count), QM_FIELD(type),
                        QM_FIELD(sparse));
}

// The initial values are the ones glTF prescribes for absent factors, so changing them changes how
// sparse materials look.
struct MetallicRoughness {
  glm::vec4 base_color{1.0f};
  float metallic = 1.0f;
  float roughness = 1.0f;
};

constexpr auto schema_of(schema::Of<MetallicRoughness>) {
  using Self = MetallicRoughness;
  return schema::record("MetallicRoughness", schema::field("baseColorFactor", &Self::base_color).or_default(),
                        schema::field("metallicFactor", &Self::metallic).or_default(),
                        schema::field("roughnessFactor", &Self::roughness).or_default());
}

struct Material {
  std::optional<std::string> name;
  MetallicRoughness factors;
  glm::vec3 emissive;
};

constexpr auto schema_of(schema::Of<Material>) {
  using Self = Material;
  return schema::record("Material", QM_FIELD(name), schema::field("pbrMetallicRoughness", &Self::factors).or_default(),
                        schema::field("emissiveFactor", &Self::emissive).or_default());
}

struct Primitive {
  // The transparent comparison lets attribute() search with a string_view without building a
  // string.
  std::map<std::string, Index, std::less<>> attributes;
  // Without indices, the vertices are used in the order in which they are stored.
  std::optional<Index> indices;
  std::optional<Index> material;
  std::uint32_t mode = triangles_mode;

  /// The accessor of an attribute such as "POSITION".
  std::optional<Index> attribute(std::string_view name) const {
    const Index* accessor = find_value(attributes, name);
    return accessor ? std::optional(*accessor) : std::nullopt;
  }
};

constexpr auto schema_of(schema::Of<Primitive>) {
  using Self = Primitive;
  return schema::record("Primitive", QM_FIELD(attributes), QM_FIELD(indices), QM_FIELD(material),
                        QM_FIELD(mode).or_default());
}

struct Mesh {
  std::vector<Primitive> primitives;
};

constexpr auto schema_of(schema::Of<Mesh>) {
  using Self = Mesh;
  return schema::record("Mesh", QM_FIELD(primitives));
}

struct Node {
  // Until Document::validate has succeeded these may form a cycle, and a recursive walk might not
  // end.
  std::vector<Index> children;
  std::optional<Index> mesh;
  std::optional<std::array<float, 16>> matrix;  ///< by columns; stands in for the three below
  // glTF applies the scale first, then the rotation, then the translation.
  glm::vec3 translation;
  glm::quat rotation;
  glm::vec3 scale{1.0f};

  glm::mat4 local_transform() const;
};

constexpr auto schema_of(schema::Of<Node>) {
  using Self = Node;
  return schema::record("Node", QM_FIELD(children).or_default(), QM_FIELD(mesh), QM_FIELD(matrix),
                        QM_FIELD(translation).or_default(), QM_FIELD(rotation).or_default(),
                        QM_FIELD(scale).or_default());
}

// Lists root nodes only; the others are reached through Node::children.
struct Scene {
  std::vector<Index> nodes;
};

constexpr auto schema_of(schema::Of<Scene>) {
  using Self = Scene;
  return schema::record("Scene", QM_FIELD(nodes).or_default());
}

struct Document {
  Asset asset;
  std::vector<std::string> extensions_required;
  std::optional<Index> scene;
  std::vector<Scene> scenes;
  std::vector<Node> nodes;
  std::vector<Mesh> meshes;
  std::vector<Material> materials;
  std::vector<Accessor> accessors;
  std::vector<BufferView> buffer_views;
  std::vector<Buffer> buffers;

  /// Success means that every index names something, that the nodes of each scene form trees, and that every accessor
  /// lies inside its view and every view inside its buffer.
  Result<> validate() const;
};

constexpr auto schema_of(schema::Of<Document>) {
  using Self = Document;
  // "{}" is a whole scene, node or material, so a small package could otherwise unfold into gigabytes.
  using Bounded = json::AtMost<1'000'000>;
  // Entries of the lists without a cap, such as meshes and accessors, have keys with no default,
  // so "{}" does not make one.
  return schema::record(
      "Document", QM_FIELD(asset), schema::field("extensionsRequired", &Self::extensions_required).or_default(),
      QM_FIELD(scene), QM_FIELD(scenes).or_default().via<Bounded>(), QM_FIELD(nodes).or_default().via<Bounded>(),
      QM_FIELD(meshes).or_default(), QM_FIELD(materials).or_default().via<Bounded>(), QM_FIELD(accessors).or_default(),
      schema::field("bufferViews", &Self::buffer_views).or_default(), QM_FIELD(buffers).or_default());
}

}  // namespace engine::mesh::gltf
