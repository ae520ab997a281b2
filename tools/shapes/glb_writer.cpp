/*
 * Packs a model into a binary glTF file in memory. write_glb() first gathers the facets of the
 * shapes into one Surface for each material, in the order of the materials, and then gives each
 * pair to GlbBuilder. The builder appends the numbers to one shared buffer and keeps the JSON that
 * describes them as pieces, which finish() joins into a document. frame_glb() then wraps document
 * and buffer in chunks behind a header. finish() sees only what add() has taken in before it.
 */
#include "shapes/glb_writer.hpp"

#include <algorithm>

#include <fmt/ranges.h>

#include "mesh/gltf.hpp"
#include "shapes/facets.hpp"
#include "support/binary.hpp"
#include "support/json.hpp"

namespace tools::shapes {
namespace {

namespace gltf = engine::mesh::gltf;

/// The triangles of one material.
struct Surface {
  std::vector<glm::vec3> positions;
  std::vector<glm::vec3> normals;
  std::vector<glm::vec4> colors;
  std::vector<std::uint32_t> indices;
  bool is_colored = false;

  Result<> add(const Facet& facet, const std::optional<glm::vec3>& color) {
    // The first three corners are enough because a facet is flat, and its winding makes the normal
    // point outwards.
    const std::optional<glm::vec3> normal = try_normalize(glm::cross(facet[1] - facet[0], facet[2] - facet[0]));
    if (!normal) return failure("a facet has no area");
    const auto first = static_cast<std::uint32_t>(positions.size());
    // Facets share no corners, even where they touch, so that each keeps its own normal and edges
    // stay sharp.
    positions.insert(positions.end(), facet.begin(), facet.end());
    // resize() fills only the new places, so earlier facets keep their values and the lists stay
    // equally long.
    normals.resize(positions.size(), *normal);
    // White stands in for a missing colour, because glTF multiplies this value with the material's
    // and another shape of the same surface may be coloured.
    colors.resize(positions.size(), glm::vec4(color.value_or(glm::vec3(1.0f)), 1.0f));
    // Splits the polygon into a fan from its first corner, which is right only for convex ones.
    // Four corners from first = 4 give (4, 5, 6) and (4, 6, 7).
    for (std::uint32_t last = first + 2; last < positions.size(); ++last) {
      indices.insert(indices.end(), {first, last - 1, last});
    }
    is_colored |= color.has_value();
    return {};
  }
};

Result<std::vector<Surface>> surfaces_by_material(const Model& model) {
  if (model.materials.empty()) return failure("the model has no material");
  std::vector<Surface> surfaces(model.materials.size());
  for (const Shape& shape : model.shapes) {
    // A shape that names no material takes the first one of the model.
    const std::string name = shape.material.value_or(model.materials.front().name);
    const auto material = std::ranges::find(model.materials, name, &Material::name);
    if (material == model.materials.end()) return failure("there is no material {}", name);
    const std::vector<Facet> facets = QM_TRY(facets_of(shape));
    for (const Facet& facet : facets) QM_TRY(surfaces[material - model.materials.begin()].add(facet, shape.color));
  }
  return surfaces;
}

/// Collects the document's lists as JSON texts, because glTF wants an unused member left out rather than null.
class GlbBuilder {
 public:
  void add(const Material& material, const Surface& surface) {
    Aabb bounds;
    for (const glm::vec3& position : surface.positions) bounds.enclose(position);
    // glTF demands the bounds for positions, though not for the other attributes.
    const std::string extremes = fmt::format(R"(,"min":{},"max":{})", json::write(bounds.min), json::write(bounds.max));

    std::string attributes = fmt::format(R"("POSITION":{})", add_accessor(surface.positions, "VEC3", extremes));
    attributes += fmt::format(R"(,"NORMAL":{})", add_accessor(surface.normals, "VEC3"));
    if (surface.is_colored) attributes += fmt::format(R"(,"COLOR_0":{})", add_accessor(surface.colors, "VEC4"));
    // materials_.size() is the index of the material that is pushed just below, so the primitive
    // must be written first.
    primitives_.push_back(fmt::format(R"({{"attributes":{{{}}},"indices":{},"material":{}}})", attributes,
                                      add_accessor(surface.indices, "SCALAR"), materials_.size()));
    materials_.push_back({.name = material.name,
                          .factors = {glm::vec4(material.base_color, 1.0f), material.metallic, material.roughness},
                          .emissive = material.emissive});
  }

  Bytes finish() const {
    // Doubled braces are how fmt writes single ones.
    const std::string document =
        fmt::format(R"({{"asset":{{"version":"2.0"}},"scene":0,"scenes":[{{"nodes":[0]}}],"nodes":[{{"mesh":0}}],)"
                    R"("meshes":[{{"primitives":[{}]}}],"materials":{},"accessors":[{}],"bufferViews":[{}],)"
                    R"("buffers":[{{"byteLength":{}}}]}})",
                    fmt::join(primitives_, ","), json::write(materials_), fmt::join(accessors_, ","),
                    fmt::join(views_, ","), buffer_.bytes().size());
    return frame_glb(document, buffer_.bytes());
  }

 private:
  template <class Element>
  std::size_t add_accessor(const std::vector<Element>& elements, std::string_view type, std::string_view more = "") {
    // Each list gets a view of its own, so one index serves for both the accessor and its view.
    const std::size_t index = accessors_.size();
    // The offset is the buffer's size before the elements are written, so this must come ahead of
    // the loop below. The byte length relies on write() adding exactly sizeof(Element) bytes for
    // each element.
    views_.push_back(fmt::format(R"({{"buffer":0,"byteOffset":{},"byteLength":{}}})", buffer_.bytes().size(),
                                 elements.size() * sizeof(Element)));
    accessors_.push_back(fmt::format(R"({{"bufferView":{},"componentType":{},"count":{},"type":"{}"{}}})", index,
                                     std::integral<Element> ? gltf::unsigned_int : gltf::single_float, elements.size(),
                                     type, more));
    for (const Element& element : elements) buffer_.write(element);
    return index;
  }

  std::vector<std::string> primitives_;
  std::vector<gltf::Material> materials_;
  std::vector<std::string> accessors_;
  std::vector<std::string> views_;
  binary::Writer buffer_;
};

void write_chunk(binary::Writer& out, std::uint32_t type, ByteView data, std::uint8_t padding) {
  Bytes padded = to_bytes(data);
  // glTF wants chunks in multiples of four bytes: 5 bytes grow to 8, and 8 stay 8. The length
  // written below counts the padding.
  padded.resize((data.size() + 3) / 4 * 4, padding);
  out.write(static_cast<std::uint32_t>(padded.size()), type);
  out.write_raw(padded.data(), padded.size());
}

}  // namespace

Result<Bytes> write_glb(const Model& model) {
  const std::vector<Surface> surfaces = QM_TRY(surfaces_by_material(model));
  GlbBuilder builder;
  for (std::size_t index = 0; index < surfaces.size(); ++index) {
    // An unused material would lead to accessors with a count of 0, which glTF does not allow.
    if (surfaces[index].indices.empty()) return failure("no shape uses material {}", model.materials[index].name);
    builder.add(model.materials[index], surfaces[index]);
  }
  return builder.finish();
}

Bytes frame_glb(std::string_view document, ByteView buffer) {
  // The chunks are built first because the header holds the length of the whole file.
  binary::Writer chunks;
  write_chunk(chunks, gltf::json_chunk, bytes_of(document), ' ');
  // The JSON is padded with spaces, which keep it valid, and the buffer with zeros. An empty
  // buffer gets no chunk.
  if (!buffer.empty()) write_chunk(chunks, gltf::binary_chunk, buffer, 0);

  binary::Writer file;
  file.write(gltf::glb_magic, gltf::glb_version,
             static_cast<std::uint32_t>(gltf::glb_header_size + chunks.bytes().size()));
  file.write_raw(chunks.bytes().data(), chunks.bytes().size());
  return std::move(file).finish();
}

}  // namespace tools::shapes
