// usage: make-parts SOURCES PACKAGES [BUNDLE]
//
// Each folder in SOURCES holds a part.json, a model.json of simple shapes and, if the part has ports, a ports.json. It
// becomes NAME.qmpart in PACKAGES. BUNDLE gets all of the packages in one file, for the server to embed.

#include <map>

#include "shapes/glb_writer.hpp"
#include "support/binary.hpp"
#include "support/json.hpp"
#include "support/platform/files.hpp"
#include "zip_writer/zip_writer.hpp"

namespace {

using platform::Path;

constexpr std::uint64_t max_source_bytes = 1 << 20;
constexpr std::string_view no_ports = R"({"transport_ports": [], "logic_ports": []})";

Result<Bytes> read_source(const Path& file) {
  return with_context(file.filename().native(), platform::read_file(file, max_source_bytes));
}

Result<Bytes> model_from(ByteView shapes) {
  return tools::shapes::write_glb(QM_TRY(json::read<tools::shapes::Model>(text_of(shapes))));
}

Result<Bytes> make_package(const Path& folder) {
  const Bytes manifest = QM_TRY(read_source(folder / "part.json"));
  const Bytes ports =
      exists(folder / "ports.json") ? QM_TRY(read_source(folder / "ports.json")) : to_bytes(bytes_of(no_ports));
  const Bytes shapes = QM_TRY(read_source(folder / "model.json"));
  const Bytes model = QM_TRY(with_context("model.json", model_from(shapes)));
  return tools::write_zip({{"part.json", manifest}, {"model.glb", model}, {"logic/ports.json", ports}});
}

Result<> make_parts(const Path& sources, const Path& packages, const std::optional<Path>& bundle_file) {
  QM_TRY(with_context(packages.native(), platform::create_folders(packages)));
  const std::vector<Path> folders = QM_TRY(with_context(sources.native(), platform::list_folder(sources)));
  std::map<std::string, Bytes> bundle;
  for (const Path& folder : folders) {
    const std::string name = folder.filename();
    bundle[name] = QM_TRY(with_context(folder.native(), make_package(folder)));
    QM_TRY(platform::write_file(packages / (name + ".qmpart"), bundle[name]));
  }
  if (bundle_file) QM_TRY(platform::replace_file(*bundle_file, QM_TRY(binary::encode(bundle))));
  return {};
}

}  // namespace

int main(int count, char** arguments) {
  const Result<> outcome =
      count == 3 || count == 4
          ? make_parts(arguments[1], arguments[2], count == 4 ? std::optional<Path>(arguments[3]) : std::nullopt)
          : failure("usage: make-parts SOURCES PACKAGES [BUNDLE]");
  if (!outcome) fmt::print(stderr, "make-parts: {}\n", outcome.error());
  return outcome ? 0 : 1;
}
