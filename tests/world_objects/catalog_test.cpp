/*
 * Checks the built-in world-object catalog and the reading of such objects from files. The catalog
 * tests look definitions up by id and measure their meshes. The others build tiny GLB files in
 * memory with glb_with, which varies the primitive and scene JSON over a fixed buffer; they go
 * straight to mesh_from_glb, or to WorldObjectDefinition::load together with a JSON description.
 */
#include "world_objects/catalog.hpp"

#include "kit/results.hpp"
#include "kit/vectors.hpp"
#include "shapes/glb_writer.hpp"
#include "support/binary.hpp"

namespace {

using namespace engine::world_objects;
using kit::is_near;
using kit::outcome_of;
using kit::value_of;

TEST(WorldObjects, FillTheRoomThatLayoutsLeaveThem) {
  // The rows must stand in the catalog's own order, because row and catalog entry are paired by
  // index; a new object needs a row at its place here.
  const std::pair<std::string_view, Aabb> expected[] = {
      {"core:apartment-midrise", {{-5.3, 0, -4.1}, {5.3, 15.18, 4.1}}},
      {"core:flower-patch", {{-0.32, 0, -0.16}, {0.26, 0.575, 0.22}}},
      {"core:fuel-canopy", {{-4.5, 0, -3.2}, {4.5, 3.58, 3.2}}},
      {"core:grass-tuft", {{-0.16, 0, -0.139}, {0.16, 0.42, 0.139}}},
      {"core:grass-tuft-far", {{-0.38, 0, 0}, {0.38, 0.62, 0.133}}},
      {"core:grass-tuft-mid", {{-0.24, 0, -0.24}, {0.24, 0.52, 0.24}}},
      {"core:light-pole", {{-0.55, 0, -0.55}, {0.55, 5.73, 0.55}}},
      {"core:office-small", {{-4.15, 0, -3.15}, {4.15, 3.45, 3.15}}},
      {"core:row-house", {{-5.6, 0, -3.1}, {5.6, 5.46, 3.1}}},
      {"core:shop-house", {{-5.1, 0, -3.6}, {5.1, 6.46, 3.6}}},
      {"core:tree-broadleaf", {{-1.7, 0, -1.19}, {1.67, 5.41, 1.32}}},
      {"core:tree-conifer", {{-1.25, 0, -1.25}, {1.25, 4.96, 1.25}}},
      {"core:warehouse", {{-9.2, 0, -6.2}, {9.2, 6.83, 6.2}}},
      {"core:workbench", {{-1.8, 0, -0.8}, {1.8, 2.13, 0.8}}},
      {"core:workshop-small", {{-7.2, 0, -5.2}, {7.2, 4.38, 5.2}}},
  };
  ASSERT_EQ(catalog().size(), std::size(expected));
  for (std::size_t index = 0; index < catalog().size(); ++index) {
    const auto& [id, extent] = expected[index];
    ASSERT_EQ(find_definition(id), &catalog()[index]) << id;
    Aabb bounds;
    // The extent is taken from the collision mesh, so a change to the render model alone does not
    // show here.
    for (const WorldObjectVertex& vertex : catalog()[index].collision_mesh.vertices) bounds.enclose(vertex.position);
    EXPECT_THAT(bounds.min, is_near(extent.min, 5e-4f)) << id;
    EXPECT_THAT(bounds.max, is_near(extent.max, 5e-4f)) << id;
  }
  // An unknown id gives null, which the tests below rely on not happening when they dereference
  // the result at once.
  EXPECT_EQ(find_definition("core:castle"), nullptr);
}

TEST(WorldObjects, OverridesTouchOnlyTheRenderModel) {
  const WorldObjectDefinition& tree = *find_definition("core:tree-broadleaf");
  EXPECT_EQ(tree.model_mesh.vertices[0].material.transmission, 0.46f);
  EXPECT_EQ(tree.collision_mesh.vertices[0].material.transmission, 0);
  EXPECT_EQ(find_definition("core:light-pole")->light_emitters.size(), 2u);
}

/// Accessors 0 to 2 are three points, three normals and the indices 0, 1, 3; accessor 3 is two points.
Bytes glb_with(std::string_view primitive, std::string_view scenes = R"("scenes":[{"nodes":[0]}],)") {
  // Three points take 36 bytes, three normals 36 and three 32-bit indices 12. The JSON below
  // repeats these sums as the length 84 and the offsets 36 and 72, so a change to this layout must
  // be made there too.
  binary::Writer buffer;
  buffer.write(glm::vec3(0), glm::vec3(1, 0, 0), glm::vec3(0, 0, 1), glm::vec3(0, 1, 1), glm::vec3(0), glm::vec3(0), 0u,
               1u, 3u);
  // Node 0 lifts by 5 and holds node 1, which scales and carries the mesh; node 2 is empty. The
  // scenes text brings its own trailing comma, so that an empty string leaves the member out and
  // the JSON stays valid. Doubled braces are fmt's escape for single ones.
  return tools::shapes::frame_glb(fmt::format(R"({{"asset":{{"version":"2.0"}},{}
    "nodes":[{{"translation":[0,5,0],"children":[1]}},{{"scale":[2,1,-0.5],"mesh":0}},{{}}],
    "meshes":[{{"primitives":[{}]}}],"buffers":[{{"byteLength":84}}],"bufferViews":[{{"buffer":0,"byteLength":84}}],
    "accessors":[{{"bufferView":0,"componentType":5126,"count":3,"type":"VEC3"}},
                 {{"bufferView":0,"byteOffset":36,"componentType":5126,"count":3,"type":"VEC3"}},
                 {{"bufferView":0,"byteOffset":72,"componentType":5125,"count":3,"type":"SCALAR"}},
                 {{"bufferView":0,"componentType":5126,"count":2,"type":"VEC3"}}]}})",
                                              scenes, primitive),
                                  buffer.bytes());
}

// Without indices the points are taken in order, three to a triangle.
constexpr std::string_view triangle = R"({"attributes":{"POSITION":0,"NORMAL":1}})";

TEST(WorldObjectMesh, IsFlattenedThroughItsNodes) {
  const WorldObjectMesh mesh = value_of(mesh_from_glb(glb_with(fmt::format("{0},{0}", triangle)), {}));
  // Both primitives end up in one mesh, so the indices of the second are moved up by the three
  // vertices before it.
  EXPECT_THAT(mesh.indices, testing::ElementsAre(0, 1, 2, 3, 4, 5));
  // The inner node's scale comes first, then the outer node's lift: (1, 0, 0) to (2, 0, 0) to (2,
  // 5, 0).
  EXPECT_EQ(mesh.vertices[1].position, glm::vec3(2, 5, 0));
  // A normal takes the inverse of the scale to stay square to its face: (0, 1, 1) becomes (0, 1 /
  // 1, 1 / -0.5) = (0, 1, -2) before it is normalised.
  EXPECT_THAT(mesh.vertices[0].normal, is_near(glm::normalize(glm::vec3(0, 1, -2))));
}

TEST(WorldObjectMesh, RefusesWhatIsNoTriangleList) {
  // The second case selects scene 1, whose node is empty, although scene 0 has a mesh. Accessor 3
  // has two elements: beside three points it makes the counts differ, and used for both attributes
  // it gives two implied indices, which is no multiple of three.
  const std::pair<Bytes, std::string_view> cases[] = {
      {glb_with(triangle, ""), "GLB contains no scene"},
      {glb_with(triangle, R"("scene":1,"scenes":[{"nodes":[0]},{"nodes":[2]}],)"), "GLB contains no mesh"},
      {glb_with(R"({"attributes":{"POSITION":0},"mode":1})"), "primitives must be triangles"},
      {glb_with(R"({"attributes":{"POSITION":0}})"), "primitive has no NORMAL"},
      {glb_with(R"({"attributes":{"POSITION":0,"NORMAL":3}})"), "POSITION/NORMAL counts differ"},
      {glb_with(R"({"attributes":{"POSITION":0,"NORMAL":1,"COLOR_0":3}})"), "POSITION/COLOR_0 counts differ"},
      {glb_with(R"({"attributes":{"POSITION":3,"NORMAL":3}})"), "index count is not triangular"},
      {glb_with(R"({"attributes":{"POSITION":0,"NORMAL":1},"indices":2})"), "index 3 lies outside its 3 vertices"},
  };
  for (const auto& [file, message] : cases) {
    EXPECT_EQ(outcome_of(mesh_from_glb(file, {})), fmt::format("world-object {}", message));
  }
}

TEST(WorldObjects, RefuseABadDescription) {
  const Bytes file = glb_with(triangle);
  // The first case loads, which shows that the members shared by all the cases are valid and that
  // the failures below come from what each case puts in.
  const std::pair<std::string_view, std::string_view> cases[] = {
      {R"("id":"a:b","model":"model.glb","lod":2)", "ok"},
      {R"("id":"bench","model":"model.glb")", "id must be namespaced text"},
      {R"("id":"a:b","model":"Model.glb")", "built-in model path must be model.glb"},
      {R"("id":"a:b")", "object.json: missing field `model`"},
      {R"("id":"a:b","model":"model.glb","material_overrides":{"*":{"roughness":1.5}})", "GLB material"},
  };
  for (const auto& [members, message] : cases) {
    const std::string description =
        fmt::format(R"({{{},"name":"B","collision":"","casts_shadow":true,"receives_shadow":true}})", members);
    // Only the start of the message is compared, so the table can leave out the details that
    // follow, such as those after "GLB material".
    EXPECT_THAT(outcome_of(WorldObjectDefinition::load({"", description, file, file})),
                testing::StartsWith(std::string(message)));
  }
}

}  // namespace
