/*
 * Splits a GLB file into its JSON document and binary chunk, and copies vectors, colours, indices
 * and materials out of them. `read` validates the document and the sizes of its buffers before it
 * hands out a `Glb`; the other methods then follow indices and byte ranges without testing them
 * again, so the nodes and primitives passed in must come from this document. Vertex data goes
 * through `packed_elements` and `gather`, which take out strides and apply sparse values, and is
 * then converted to floats or integers.
 */
#include "mesh/glb.hpp"

#include <cstring>

#include "support/json.hpp"

namespace engine::mesh {
namespace {

constexpr std::size_t word_size = 4;
// A chunk starts with two words, its length and then its type; the length leaves out this header.
constexpr std::size_t chunk_header_size = 2 * word_size;

/// An accessor without a view is backed by no bytes, so nothing else bounds what it may claim.
constexpr std::size_t max_unbacked_bytes = 32 << 20;

/// Element `index` of packed little-endian integers of `size` bytes each.
std::uint32_t integer_at(ByteView bytes, std::size_t index, std::size_t size = word_size) {
  // A short integer fills only the low bytes, so the rest must start at zero: the bytes 34 12 give
  // 0x1234. This counts on a little-endian host.
  std::uint32_t value = 0;
  std::memcpy(&value, &bytes[index * size], size);
  return value;
}

/// Component `index` of packed floats, or of packed integers that stand for 0 to 1.
float real_at(ByteView bytes, std::size_t index, std::uint32_t component_type) {
  // Whole numbers are divided by the largest value of their type, so a byte of 128 becomes about
  // 0.502. The divisor knows just two integer types, which are the ones `read_colors` lets
  // through.
  const std::uint32_t bits = integer_at(bytes, index, gltf::component_size(component_type));
  if (component_type == gltf::single_float) return std::bit_cast<float>(bits);
  return static_cast<float>(bits) / (component_type == gltf::unsigned_byte ? 255.0f : 65535.0f);
}

// Needs elements of at least three components. A fourth is stepped over: with a width of 4,
// element 1 is read from components 4, 5 and 6, and alpha is left behind.
std::vector<glm::vec3> first_three_components(const gltf::Accessor& accessor, ByteView packed) {
  const std::size_t width = accessor.component_count();
  std::vector<glm::vec3> vectors(accessor.count);
  for (std::size_t index = 0; index < vectors.size(); ++index) {
    for (int axis = 0; axis < 3; ++axis) {
      vectors[index][axis] = real_at(packed, index * width + axis, accessor.component_type);
    }
  }
  return vectors;
}

struct Chunk {
  std::uint32_t type;
  ByteView data;
};

// Takes one chunk off the front of `rest` and moves `rest` behind it. On failure `rest` stays
// where it was.
Result<Chunk> take_chunk(ByteView& rest) {
  // The first test keeps the subtraction from wrapping. With 20 bytes left, a declared length of
  // 12 just fits and 13 is truncated.
  if (rest.size() < chunk_header_size || integer_at(rest, 0) > rest.size() - chunk_header_size) {
    return failure("a chunk is truncated");
  }
  const Chunk chunk{integer_at(rest, 1), rest.subspan(chunk_header_size, integer_at(rest, 0))};
  rest = rest.subspan(chunk_header_size + chunk.data.size());
  return chunk;
}

Result<ByteView> chunks_of(ByteView file) {
  // The size is tested first, because the words read here and below lie within the header.
  if (file.size() < gltf::glb_header_size || integer_at(file, 0) != gltf::glb_magic) return failure("not a GLB file");
  const std::uint32_t version = integer_at(file, 1);
  if (version != gltf::glb_version) return failure("GLB version {} is unsupported", version);
  const std::uint32_t length = integer_at(file, 2);
  if (length < gltf::glb_header_size || length > file.size()) {
    return failure("the header declares {} bytes; the file has {}", length, file.size());
  }
  // Cut to the declared length, so bytes that follow it in the file are not taken for a chunk.
  return file.first(length).subspan(gltf::glb_header_size);
}

// An override under the material's own name replaces the one under "*" as a whole; the two are not
// merged field by field.
SurfaceMaterialOverride override_for(const gltf::Material& material, const MaterialOverrides& overrides) {
  const SurfaceMaterialOverride* found = material.name ? find_value(overrides, *material.name) : nullptr;
  if (!found) found = find_value(overrides, "*");
  return found ? *found : SurfaceMaterialOverride{};
}

}  // namespace

Result<Glb> Glb::read(ByteView file) {
  ByteView rest = QM_TRY(chunks_of(file));
  const Chunk first = QM_TRY(take_chunk(rest));
  if (first.type != gltf::json_chunk) return failure("the first chunk is not JSON");

  Glb glb;
  // The binary chunk is optional. A second chunk of another type is passed over, and whatever
  // follows the second is not read.
  if (!rest.empty()) {
    const Chunk second = QM_TRY(take_chunk(rest));
    if (second.type == gltf::binary_chunk) glb.binary_ = second.data;
  }
  glb.document_ = QM_TRY(json::read<gltf::Document>(text_of(first.data)));
  QM_TRY(glb.document_.validate());
  // Validation has held the views against the declared length of their buffers; this holds that
  // length against the bytes at hand. `gather` depends on both. Buffers with a URI are left out
  // because `is_in_file` turns them away, and the chunk may be longer than declared.
  for (const gltf::Buffer& buffer : glb.document_.buffers) {
    if (!buffer.uri && glb.binary_ && buffer.byte_length > glb.binary_->size()) {
      return failure("a buffer declares {} bytes; the binary chunk has {}", buffer.byte_length, glb.binary_->size());
    }
  }
  return glb;
}

// The span points into this object's document and lasts no longer than it does.
std::span<const gltf::Primitive> Glb::primitives(const gltf::Node& node) const {
  if (!node.mesh) return {};
  return document_.meshes[*node.mesh].primitives;
}

std::size_t Glb::element_count(std::optional<gltf::Index> accessor) const {
  return accessor ? find_accessor(accessor)->count : 0;
}

std::optional<std::vector<glm::vec3>> Glb::read_vectors(const gltf::Primitive& primitive, std::string_view name) const {
  const gltf::Accessor* accessor = find_accessor(primitive.attribute(name));
  if (!accessor || accessor->type != gltf::ElementType::Vec3 || accessor->component_type != gltf::single_float) {
    return std::nullopt;
  }
  // `transform` passes on a missing result, so unreadable data ends as none.
  return packed_elements(*accessor).transform([&](ByteView data) { return first_three_components(*accessor, data); });
}

std::optional<std::vector<glm::vec3>> Glb::read_colors(const gltf::Primitive& primitive) const {
  const gltf::Accessor* accessor = find_accessor(primitive.attribute("COLOR_0"));
  if (!accessor) return std::nullopt;
  const std::uint32_t type = accessor->component_type;
  if (accessor->type != gltf::ElementType::Vec3 && accessor->type != gltf::ElementType::Vec4) return std::nullopt;
  if (type != gltf::single_float && type != gltf::unsigned_byte && type != gltf::unsigned_short) return std::nullopt;
  return packed_elements(*accessor).transform([&](ByteView data) { return first_three_components(*accessor, data); });
}

// Indices of one, two or four bytes all widen to 32 bits. Without readable ones the result is 0,
// 1, 2 and so on up to `vertex_count` - 1, which lets callers treat both kinds of primitive alike.
std::vector<std::uint32_t> Glb::read_indices(const gltf::Primitive& primitive, std::size_t vertex_count) const {
  const gltf::Accessor* accessor = find_accessor(primitive.indices);
  const bool has_integers =
      accessor && accessor->type == gltf::ElementType::Scalar && accessor->component_type != gltf::single_float;
  const std::optional<Bytes> packed = has_integers ? packed_elements(*accessor) : std::nullopt;

  std::vector<std::uint32_t> indices(packed ? accessor->count : vertex_count);
  for (std::size_t place = 0; place < indices.size(); ++place) {
    indices[place] = packed ? integer_at(*packed, place, accessor->element_size()) : static_cast<std::uint32_t>(place);
  }
  return indices;
}

Result<SurfaceMaterial> Glb::surface_material(const gltf::Primitive& primitive,
                                              const MaterialOverrides& overrides) const {
  // Static, so that the reference below stays valid for a primitive without a material.
  static const gltf::Material default_material;
  const gltf::Material& material = primitive.material ? document_.materials[*primitive.material] : default_material;
  const SurfaceMaterialOverride wanted = override_for(material, overrides);
  // Metallic and roughness fall back to the file's factors. Transmission and retroreflectivity
  // come from the override alone and are otherwise 0. The alpha of the base colour is dropped.
  const SurfaceMaterial surface{.base_color = glm::vec3(material.factors.base_color),
                                .emissive = material.emissive,
                                .metallic = wanted.metallic.value_or(material.factors.metallic),
                                .roughness = wanted.roughness.value_or(material.factors.roughness),
                                .transmission = wanted.transmission.value_or(0.0f),
                                .retroreflectivity = wanted.retroreflectivity.value_or(0.0f)};
  if (surface.validate()) return surface;
  return failure("GLB material {} has invalid physical overrides", text::quoted(material.name.value_or("<unnamed>")));
}

const gltf::Accessor* Glb::find_accessor(std::optional<gltf::Index> index) const {
  return index ? &document_.accessors[*index] : nullptr;
}

// A buffer without a URI is taken to lie in the binary chunk; one with a URI lies elsewhere.
bool Glb::is_in_file(gltf::Index view) const {
  return binary_ && !document_.buffers[document_.buffer_views[view].buffer].uri;
}

bool Glb::is_readable(const gltf::Accessor& accessor) const {
  const std::optional<gltf::Sparse>& sparse = accessor.sparse;
  // Both sparse views must be here as well, even when the accessor's own view is.
  if (sparse && !(is_in_file(sparse->indices.buffer_view) && is_in_file(sparse->values.buffer_view))) return false;
  if (accessor.buffer_view) return is_in_file(*accessor.buffer_view);
  // This limits an allocation that no file data backs: 32 MiB hold 2,796,202 elements of 12 bytes.
  return accessor.count * accessor.element_size() <= max_unbacked_bytes;
}

/// The accessor's elements side by side, with its sparse substitutions made. Nothing is copied for an accessor that
/// gives none, so a caller who limits what it gets has limited the work too.
std::optional<Bytes> Glb::packed_elements(const gltf::Accessor& accessor) const {
  if (!is_readable(accessor)) return std::nullopt;
  const std::size_t size = accessor.element_size();
  // Without a view the elements start as zeros, which the sparse values may then replace.
  Bytes packed = accessor.buffer_view ? gather(*accessor.buffer_view, accessor.byte_offset, accessor.count, size)
                                      : Bytes(accessor.count * size);
  if (!accessor.sparse) return packed;

  const auto& [count, indices, values] = *accessor.sparse;
  const std::size_t index_size = gltf::component_size(indices.component_type);
  const Bytes places = gather(indices.buffer_view, indices.byte_offset, count, index_size);
  const Bytes substitutes = gather(values.buffer_view, values.byte_offset, count, size);
  for (std::size_t index = 0; index < count; ++index) {
    const std::size_t place = integer_at(places, index, index_size);
    // Validation checks where the indices lie, not their values, so one beyond the last element is
    // skipped here. If an index occurs twice, the later value stays.
    if (place < accessor.count) std::memcpy(&packed[place * size], &substitutes[index * size], size);
  }
  return packed;
}

/// `count` elements of `size` bytes from a view in this file, without the gaps of its stride.
Bytes Glb::gather(gltf::Index view, std::size_t offset, std::size_t count, std::size_t size) const {
  // Call only for a view that `is_in_file` accepts, since `binary_` is dereferenced untested. With
  // 12-byte elements and a stride of 24, element 2 is read at byte 48 of the run and written at
  // byte 24.
  const gltf::BufferView& source = document_.buffer_views[view];
  const ByteView data = binary_->subspan(source.byte_offset + offset);
  const std::size_t stride = source.byte_stride.value_or(size);
  Bytes packed(count * size);
  for (std::size_t index = 0; index < count; ++index) std::memcpy(&packed[index * size], &data[index * stride], size);
  return packed;
}

}  // namespace engine::mesh
