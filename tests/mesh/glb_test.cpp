/*
 * Reads GLB files that are built in memory, either by the shape writer or by framing hand-written
 * JSON together with a binary buffer. The solids go through writing and reading and are then
 * measured, which holds both sides against plain geometry. The hand-written files cover accessor
 * layouts, refusals with their messages, and the way material overrides combine with what the file
 * says.
 */
#include "mesh/glb.hpp"

#include <gmock/gmock.h>

#include "kit/results.hpp"
#include "shapes/glb_writer.hpp"
#include "support/binary.hpp"

namespace {

using namespace engine::mesh;
using namespace tools::shapes;
using kit::outcome_of;
using kit::value_of;
using testing::ElementsAre;

// The members are pasted in after a comma, so they must hold at least one JSON member and no comma
// in front. Doubled braces are how fmt writes single ones.
Bytes glb_with(std::string_view members, ByteView buffer) {
  return frame_glb(fmt::format(R"({{"asset":{{"version":"2.0"}},{}}})", members), buffer);
}

TEST(Glb, EverySolidReadsBackClosedOutwardAndFillingItsBox) {
  // The shares of the round forms are those of four-sided solids. The cylinder's section is a
  // diamond with half the area of its rectangle, the cone has a third of that volume, and the
  // ellipsoid is an octahedron, with a sixth of the box.
  const std::pair<Form, float> shares_of_the_box[] = {
      {Form::Box, 1},           {Form::Cylinder, 0.5f}, {Form::Cone, 1 / 6.0f},   {Form::Ellipsoid, 1 / 6.0f},
      {Form::Gable, 0.5f},      {Form::Wedge, 0.5f},    {Form::Corner, 1 / 6.0f}, {Form::InverseCorner, 5 / 6.0f},
      {Form::Pyramid, 1 / 3.0f}};
  // The sides measure 1, 2 and 3, so the volume is 6 and a mix-up of axes shows in the bounds.
  const Aabb box{{1, 2, 3}, {2, 4, 6}};
  for (const auto& [form, share] : shares_of_the_box) {
    for (const Axis axis : schema::values_of<Axis>) {
      const Bytes file = value_of(write_glb({{{"paint"}}, {{form, box.min, box.max, axis, 4}}}));
      const Glb glb = value_of(Glb::read(file));
      const gltf::Primitive& primitive = glb.primitives(glb.document().nodes[0])[0];
      const std::vector<glm::vec3> points = glb.read_vectors(primitive, "POSITION").value();
      const std::vector<std::uint32_t> indices = glb.read_indices(primitive, points.size());

      Aabb bounds;
      for (const glm::vec3& point : points) bounds.enclose(point);
      float volume = 0;
      for (std::size_t at = 0; at < indices.size(); at += 3) {
        // Each triangle spans a signed tetrahedron with the origin. Over a closed surface that
        // winds outward these add up to the enclosed volume; inward winding would turn the sum
        // negative. None of the box's faces lies in a plane through the origin, so a missing one
        // would change the sum.
        volume += glm::dot(points[indices[at]], glm::cross(points[indices[at + 1]], points[indices[at + 2]])) / 6;
      }
      EXPECT_EQ(bounds, box) << schema::name_of(form);
      EXPECT_NEAR(volume, 6 * share, 1e-4) << schema::name_of(form);
    }
  }
}

TEST(Glb, ReadsStridedNormalisedAndSparseAccessorsButNoOutsideBuffer) {
  binary::Writer buffer;
  // A position takes 12 bytes and a color 4, which gives the stride of 16, and the last number
  // lies at byte 32 as the sparse index 1. In little-endian order 0xFF0080FF is stored as FF 80 00
  // FF, which reads as red 1, green 128/255 and blue 0.
  buffer.write(glm::vec3(1, 2, 3), 0xFF0080FFu, glm::vec3(4, 5, 6), 0xFFFF0000u, 1u);
  const Bytes file = glb_with(R"(
    "buffers":[{"byteLength":36},{"byteLength":36,"uri":"/etc/passwd"}],
    "bufferViews":[{"buffer":0,"byteLength":32,"byteStride":16},{"buffer":0,"byteLength":36},
                   {"buffer":1,"byteLength":36}],
    "accessors":[{"bufferView":0,"componentType":5126,"count":2,"type":"VEC3"},
                 {"bufferView":0,"byteOffset":12,"componentType":5121,"count":2,"type":"VEC4"},
                 {"componentType":5126,"count":2,"type":"VEC3","sparse":{"count":1,
                  "indices":{"bufferView":1,"byteOffset":32,"componentType":5123},"values":{"bufferView":1}}},
                 {"bufferView":2,"componentType":5126,"count":2,"type":"VEC3"},
                 {"componentType":5126,"count":4000000000,"type":"VEC3"},
                 {"componentType":5126,"count":1,"type":"VEC3","sparse":{"count":1,
                  "indices":{"bufferView":1,"byteOffset":32,"componentType":5123},"values":{"bufferView":1}}}])",
                              buffer.bytes());
  const Glb glb = value_of(Glb::read(file));
  const gltf::Primitive primitive{
      {{"POSITION", 0}, {"COLOR_0", 1}, {"SPARSE", 2}, {"OUTSIDE", 3}, {"HUGE", 4}, {"STRAY", 5}}};
  EXPECT_THAT(glb.read_vectors(primitive, "POSITION").value(), ElementsAre(glm::vec3(1, 2, 3), glm::vec3(4, 5, 6)));
  EXPECT_THAT(glb.read_colors(primitive).value(), ElementsAre(glm::vec3(1, 128 / 255.0f, 0), glm::vec3(0, 0, 1)));
  // Without a buffer view the accessor starts as zeros, and the sparse part then replaces element
  // 1 alone.
  EXPECT_THAT(glb.read_vectors(primitive, "SPARSE").value(), ElementsAre(glm::vec3(0), glm::vec3(1, 2, 3)));
  // Here the sparse index 1 lies beyond the single element, so the replacement is left out and the
  // zero stays.
  EXPECT_THAT(glb.read_vectors(primitive, "STRAY").value(), ElementsAre(glm::vec3(0)));
  EXPECT_FALSE(glb.read_vectors(primitive, "OUTSIDE"));
  // Four billion vectors need no byte in the file, so only a limit on the count keeps them from
  // being allocated.
  EXPECT_FALSE(glb.read_vectors(primitive, "HUGE"));
  // A primitive without indices gets its points numbered in order.
  EXPECT_THAT(glb.read_indices(primitive, 3), ElementsAre(0, 1, 2));
}

TEST(Glb, RefusesWhatWouldLeadAReaderAstray) {
  // The large numbers would wrap in 32 bits: offset 4294967295 plus length 2 gives 1, and
  // 1073741825 floats of 4 bytes give 4, which would both seem to fit into 16 bytes. A node may
  // appear in two scenes, but only once within the tree of one.
  const std::pair<std::string_view, std::string_view> cases[] = {
      {R"("nodes":[{"children":[1,1]},{}])", "node 1 is reached twice"},
      {R"("nodes":[{"children":[0]}],"scenes":[{"nodes":[0]}])", "node 0 is reached twice"},
      {R"("nodes":[{}],"scenes":[{"nodes":[0]},{"nodes":[0]}])", "ok"},
      {R"("nodes":[{"mesh":0}])", "mesh 0 does not exist"},
      {R"("meshes":[{"primitives":[{"attributes":{"POSITION":7}}]}])", "accessor 7 does not exist"},
      {R"("buffers":[{"byteLength":17}])", "a buffer declares 17 bytes; the binary chunk has 16"},
      {R"("buffers":[{"byteLength":16}],"bufferViews":[{"buffer":0,"byteOffset":4294967295,"byteLength":2}])",
       "a buffer view reaches beyond buffer 0"},
      {R"("buffers":[{"byteLength":16}],"bufferViews":[{"buffer":0,"byteLength":16}],
          "accessors":[{"bufferView":0,"componentType":5126,"count":1073741825,"type":"SCALAR"}])",
       "an accessor does not fit buffer view 0"},
  };
  for (const auto& [members, outcome] : cases) EXPECT_EQ(outcome_of(Glb::read(glb_with(members, Bytes(16)))), outcome);

  const std::string swarm = fmt::format(R"("scenes":[{}])", fmt::join(std::vector<const char*>(1'000'001, "{}"), ","));
  EXPECT_THAT(outcome_of(Glb::read(glb_with(swarm, {}))), testing::StartsWith("a list has more than 1000000 items"));

  const Bytes whole = value_of(write_glb({{{"paint"}}, {Shape{}}}));
  // A file cut at any byte must be refused, from the empty one to the one that lacks only its last
  // byte.
  for (std::size_t size = 0; size < whole.size(); ++size) EXPECT_FALSE(Glb::read(ByteView(whole).first(size)));
}

TEST(Glb, ANamedOverrideReplacesTheWildcardWhole) {
  const Bytes file =
      glb_with(R"("materials":[{"name":"glass","pbrMetallicRoughness":{"roughnessFactor":0.25}}])", Bytes(4));
  const Glb glb = value_of(Glb::read(file));
  const MaterialOverrides overrides{{"glass", {.metallic = 0.5f}}, {"*", {.roughness = 0.75f, .transmission = 1}}};
  // The wildcard's roughness and transmission are not merged in: roughness stays at the file's
  // 0.25, and transmission at its default.
  EXPECT_EQ(value_of(glb.surface_material({.material = 0}, overrides)), (SurfaceMaterial{{1, 1, 1}, {}, 0.5f, 0.25f}));
  // A primitive without a material has no name to match, so the wildcard applies.
  EXPECT_EQ(value_of(glb.surface_material({}, overrides)), (SurfaceMaterial{{1, 1, 1}, {}, 1, 0.75f, 1}));
  EXPECT_EQ(outcome_of(glb.surface_material({}, {{"*", {.roughness = 1.5f}}})),
            R"(GLB material "<unnamed>" has invalid physical overrides)");
}

}  // namespace
