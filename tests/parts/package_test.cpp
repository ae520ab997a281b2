/*
 * Checks how mod parts get from disk into a part catalog. A package is found as a folder or
 * archive, read into a map from member path to bytes, decoded against its manifest part.json, and
 * its GLB model turned into geometry. Many cases take the example package and spoil one thing,
 * then compare the outcome as text, where "ok" stands for success. Others build archives or small
 * GLB documents by hand to reach the limits.
 */
#include <gmock/gmock.h>
#include <sys/stat.h>

#include "kit/folders.hpp"
#include "kit/results.hpp"
#include "parts/mods.hpp"
#include "parts/package/decode.hpp"
#include "parts/package/model_import.hpp"
#include "shapes/glb_writer.hpp"
#include "support/binary.hpp"
#include "zip_writer/zip_writer.hpp"

namespace {

using namespace engine::parts;
using kit::outcome_of;
using kit::value_of;
using platform::Path;
using testing::ElementsAre;
using testing::EndsWith;
using testing::HasSubstr;
using testing::StartsWith;

PackageMembers example() { return value_of(read_package(kit::build_path("example_mods/floodlight.qmpart"))); }

// Changes every occurrence. The search resumes behind the inserted text, so a replacement may
// contain what it replaces, as some manifest edits below do with "model". An empty from would
// match forever.
Bytes replaced(ByteView bytes, std::string_view from, std::string_view to) {
  std::string text(text_of(bytes));
  for (std::size_t at = text.find(from); at != text.npos; at = text.find(from, at + to.size())) {
    text.replace(at, from.size(), to);
  }
  return to_bytes(bytes_of(text));
}

// Only part.json is edited. The extra member gets no bytes, and a from that the manifest lacks
// changes nothing without an error.
PackageMembers example_with(std::string_view from, std::string_view to, std::string_view extra_member = "") {
  PackageMembers members = example();
  members["part.json"] = replaced(members["part.json"], from, to);
  if (!extra_member.empty()) members[std::string(extra_member)];
  return members;
}

void write_folder(const Path& folder, const PackageMembers& members) {
  for (const auto& [path, bytes] : members) kit::write_text(folder / path, text_of(bytes));
}

Bytes zip(const PackageMembers& members) { return value_of(tools::write_zip(members)); }

TEST(Mods, TheDocumentedExampleLoads) {
  PartCatalog parts;
  const PartLoadReport report = load_mod_parts(kit::build_path("example_mods"), parts);
  EXPECT_THAT(report.rejected, ElementsAre());
  const PartDefinition& floodlight = parts.definition(parts.resolve("example:floodlight"));
  EXPECT_EQ(floodlight.adapter, Adapter::Light);
  EXPECT_EQ(floodlight.render_geometry.face_materials.front().transmission, 0.0f);
  EXPECT_EQ(floodlight.render_geometry.face_materials.back().transmission, 0.9f);
}

TEST(Mods, ABadPackageCostsOnlyItself) {
  const kit::TemporaryFolder mods;
  // This nested folder and a.qmpart share one ID. The folder is taken first, so the archive is the
  // one rejected as a duplicate.
  write_folder(mods / "a/deep/first", example_with("example:", "zoo:"));
  kit::write_text(mods / "a.qmpart", text_of(zip(example_with("example:", "zoo:"))));
  kit::write_text(mods / "b.QMPART", text_of(zip(example())));
  kit::write_text(mods / "c.qmpart", "not an archive");
  kit::write_text(mods / "ignored.qmpart.bak", "");
  create_symlink(mods / "b.QMPART", mods / "ignored.qmpart");
  write_folder(mods / "d", example());
  create_symlink(Path("/etc/passwd"), mods / "d/link");
  write_folder(mods / "e", example());
  // Opening a pipe that nobody writes to would block, so the loader has to check the file type
  // before it opens anything.
  ASSERT_EQ(::mkfifo((mods / "e/pipe").c_str(), 0600), 0);
  ASSERT_EQ(::mkfifo((mods / "f.qmpart").c_str(), 0600), 0);
  // The raw string keeps the backslash, so the manifest holds a JSON escape for a line break. The
  // report shows the ID without that break.
  write_folder(mods / "g", example_with("example:", R"(two\nlines:)"));

  PartCatalog parts;
  const PartLoadReport report = load_mod_parts(mods.path(), parts);
  EXPECT_EQ(report.loaded, 2);
  EXPECT_THAT(report.rejected,
              ElementsAre(EndsWith("/a.qmpart: duplicate canonical ID zoo:floodlight"), HasSubstr("/c.qmpart: "),
                          HasSubstr("/d: package may not contain symlink"), EndsWith("/e: not a regular file"),
                          EndsWith("/f.qmpart: not a regular file"), EndsWith("/g: twolines:floodlight is invalid")));
  EXPECT_THAT(parts.kinds(), ElementsAre(parts.resolve("example:floodlight"), parts.resolve("zoo:floodlight")));
  EXPECT_EQ(load_mod_parts(mods / "absent", parts).loaded, 0);
}

TEST(Package, HashesItsMembersHoweverTheyAreStored) {
  const kit::TemporaryFolder folder;
  write_folder(folder.path(), example());
  EXPECT_EQ(value_of(read_package(folder.path())), example());

  using namespace std::string_view_literals;
  // The hash input is a version tag, then the path length, path, content length and content.
  // Lengths take eight little-endian bytes, here 9 and 2. Without the sv suffix the text would end
  // at its first zero byte.
  EXPECT_EQ(canonical_content_hash({{"part.json", {'{', '}'}}}),
            crypto::sha256(bytes_of("quillmarrowden.part.v1\x09\0\0\0\0\0\0\0part.json\x02\0\0\0\0\0\0\0{}"sv)));
}

TEST(Package, PathsStayInside) {
  for (const std::string path : {"logic/ports.json", " å", "..a"}) EXPECT_TRUE(safe_path(path)) << path;
  for (const std::string path : {"", "/a", "a/", "a//b", "a/./b", "../a", "a\\b", "c:a", "a\tb"}) {
    EXPECT_FALSE(safe_path(path)) << path;
  }
}

TEST(Package, AHostileArchiveIsRefusedWithinItsLimits) {
  using namespace std::string_view_literals;
  PackageMembers crowd;
  while (crowd.size() < 129) crowd[std::to_string(crowd.size())];
  // The real size 0x012345 is stored as the little-endian bytes 45 23 01 00. Overwriting them
  // makes the archive claim another size for the same data.
  const Bytes honest = zip({{"bomb", Bytes(0x012345)}});
  const auto declaring = [&](std::string_view size) { return replaced(honest, "\x45\x23\x01\0"sv, size); };

  // The declared sizes are 10, the real size plus one, and 0x02000001, which is 32 MiB plus one.
  // Renaming twin-b to twin-a and changing stored to spoilt keep the lengths, so offsets in the
  // archive still hold and the reader gets as far as the check meant.
  const std::pair<Bytes, std::string_view> cases[] = {
      {{}, "Not a zip archive"},
      {zip(crowd), "archive has 129 members; limit is 128"},
      {zip({{"../up", {1}}}), R"(unsafe package path "../up")"},
      {zip({{"../", {}}}), R"(unsafe package path "..")"},
      {replaced(zip({{"twin-a", {1}}, {"twin-b", {2}}}), "twin-b", "twin-a"), "duplicate package member twin-a"},
      {declaring("\x0A\0\0\0"sv), "member bomb decoded to an unexpected size"},
      {declaring("\x46\x23\x01\0"sv), "member bomb decoded to an unexpected size"},
      {declaring("\x01\0\0\x02"sv), "member bomb exceeds 32 MiB limit"},
      {replaced(zip({{"a", to_bytes(bytes_of("stored"))}}), "stored", "spoilt"), "CRC error"},
  };
  for (const auto& [archive, message] : cases) EXPECT_EQ(outcome_of(read_archive(archive)), message);

  // Three members of 32 MiB reach 96 MiB exactly and pass. The callback returns no bytes, so the
  // total has to come from the size passed in.
  MemberCollector members("archive");
  const auto add = [&](std::string path) { return members.add(path, max_member_bytes, [] { return Bytes(); }); };
  EXPECT_TRUE(add("a") && add("b") && add("c"));
  EXPECT_EQ(outcome_of(add("d")), "archive exceeds 96 MiB expanded limit");
}

TEST(Package, HoldsExactlyWhatItsManifestNames) {
  const std::string swarm =
      fmt::format(R"("textures": [{}], "model")", fmt::join(std::vector<const char*>(1025, R"("a.png")"), ","));
  // Replacing logic/ by itself leaves the manifest unchanged, so README.txt is the only fault.
  // Pointing the ports entry at part.json leaves logic/ports.json unreferenced. The accepted case
  // shows that a texture suffix may be in upper case and that one file may serve as model and
  // collision shape.
  const std::pair<PackageMembers, std::string> cases[] = {
      {{}, "missing package member part.json"},
      {example_with("\"name\"", "\"Name\""), "part.json: unknown field `Name`, expected one of `id`, `name`"},
      {example_with("0.9}", "1.5}"), "part.json contains an invalid material override"},
      {example_with("\"model\"", R"("icon": "icon.jpg", "model")"), "missing package member icon.jpg"},
      {example_with("\"model\"", R"("icon": "icon.jpg", "model")", "icon.jpg"), "icon asset must be PNG or KTX2"},
      {example_with("\"model\"", R"("collision": "model.glb", "textures": ["a.JPG"], "model")", "a.JPG"), "ok"},
      {example_with("\"model\"", R"("collision": "hull.glb", "model")", "hull.glb"), "model.glb: not a GLB file"},
      {example_with("\"model\"", swarm, "a.png"), "part.json: a list has more than 1024 items"},
      {example_with("logic/", "logic/", "README.txt"), "unreferenced package member README.txt"},
      {example_with("logic/ports.json", "part.json"), "unreferenced package member logic/ports.json"},
  };
  for (const auto& [members, start] : cases) EXPECT_THAT(outcome_of(decode_package(members)), StartsWith(start));
}

/// Mesh 0 is one triangle over four vertices; the others are each wrong in one way.
Result<PartGeometry> import_nodes(std::string_view nodes, std::string_view scenes = R"({"nodes":[0]})") {
  // Four positions take 48 bytes and four indices 16. Read from byte 48, three indices give 0, 1,
  // 2; from byte 52 they give 1, 2, 4, and 4 is outside the four vertices.
  binary::Writer buffer;
  buffer.write(glm::vec3(1e38f, 0, 0), glm::vec3(0, 1, 0), glm::vec3(0, 0, 1), glm::vec3(), glm::uvec4(0, 1, 2, 4));
  const std::string document =
      fmt::format(R"({{"asset":{{"version":"2.0"}},"nodes":[{}],"scenes":[{}],{}}})", nodes, scenes, R"(
    "buffers":[{"byteLength":64}],"bufferViews":[{"buffer":0,"byteLength":64}],
    "accessors":[{"bufferView":0,"componentType":5126,"count":4,"type":"VEC3"},
                 {"bufferView":0,"byteOffset":48,"componentType":5125,"count":3,"type":"SCALAR"},
                 {"bufferView":0,"byteOffset":52,"componentType":5125,"count":3,"type":"SCALAR"},
                 {"componentType":5126,"count":4000000000,"type":"VEC3"}],
    "meshes":[{"primitives":[{"attributes":{"POSITION":0},"indices":1}]},
              {"primitives":[{"attributes":{"POSITION":0},"indices":2}]},
              {"primitives":[{"attributes":{"POSITION":0}}]},
              {"primitives":[{"attributes":{"POSITION":3}}]},
              {"primitives":[{"attributes":{}}]}])");
  return geometry_from_glb_with_overrides(tools::shapes::frame_glb(document, buffer.bytes()), {});
}

// Each node names the next as its child and the last holds the mesh, so chain_of(2) is two parents
// and a leaf two levels below the root.
std::string chain_of(int levels) {
  std::string nodes;
  for (int level = 1; level <= levels; ++level) nodes += fmt::format(R"({{"children":[{}]}},)", level);
  return nodes + R"({"mesh":0})";
}

TEST(ModelImport, TakesLaterNodesFirstAndRewindsMirroredOnes) {
  const PartGeometry geometry =
      value_of(import_nodes(R"({"translation":[0,5,0],"children":[1,2]},{"mesh":0},{"mesh":0,"scale":[1,-1,1]})"));
  // The second child comes out first, and its negative scale turns 0, 1, 2 into 0, 2, 1. Each
  // instance adds all four vertices, so the other child's indices begin at 4. The vertex at y 1
  // ends at -1 + 5 = 4 when mirrored and at 1 + 5 = 6 otherwise.
  EXPECT_THAT(geometry.faces, ElementsAre(ElementsAre(0, 2, 1), ElementsAre(4, 5, 6)));
  EXPECT_EQ(geometry.vertices[1], glm::vec3(0, 4, 0));
  EXPECT_EQ(geometry.vertices[5], glm::vec3(0, 6, 0));
}

TEST(ModelImport, RefusesWhatIsUnboundedOrDegenerate) {
  // 1e39 does not fit in a float. A scale of 10 does, but takes the vertex at 1e38 out of range,
  // so positions need a check after the transform too. A scale of 0.002 on each axis has a
  // determinant of 8e-9, which counts as singular.
  const std::pair<std::string, std::string_view> cases[] = {
      {chain_of(64), "ok"},
      {chain_of(65), "model node hierarchy exceeds 64 levels"},
      {R"({"mesh":0,"translation":[1e39,0,0]})", "model node has a non-finite transform"},
      {R"({"mesh":0,"scale":[0.002,0.002,0.002]})", "model node has a singular transform"},
      {R"({"mesh":0,"scale":[10,1,1]})", "mesh transform produced non-finite POSITION data"},
      {R"({"mesh":1})", "mesh primitive index is outside POSITION data"},
      {R"({"mesh":2})", "model primitives must be indexed triangles"},
      {R"({"mesh":3})", "model exceeds 1000000 vertices or 1000000 triangles"},
      {R"({"mesh":4})", "mesh primitive has no POSITION"},
      {"{}", "model contains no triangle mesh"},
  };
  for (const auto& [nodes, message] : cases) EXPECT_EQ(outcome_of(import_nodes(nodes)), message);
  EXPECT_EQ(outcome_of(import_nodes("{}", "{},{}")), "model must select one default scene");
}

}  // namespace
