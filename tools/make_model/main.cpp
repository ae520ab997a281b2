/*
 * Reads a JSON model, builds the GLB wholly in memory and only then replaces the output, so a
 * failure in reading, parsing or conversion ends the run with exit code 1 before the output is
 * touched.
 */
#include <cstdio>

#include "shapes/glb_writer.hpp"
#include "support/json.hpp"
#include "support/platform/files.hpp"

// Turns a list of shapes into a GLB file.
namespace {

// The cap handed to read_file for the source: 1,048,576 bytes.
constexpr std::uint64_t source_limit_bytes = 1 << 20;

Result<> make_model(const platform::Path& source, const platform::Path& output) {
  const Bytes text = QM_TRY(platform::read_file(source, source_limit_bytes));
  const auto model = QM_TRY(json::read<tools::shapes::Model>(text_of(text)));
  const Bytes file = QM_TRY(tools::shapes::write_glb(model));
  QM_TRY(platform::replace_file(output, file));
  return {};
}

}  // namespace

int main(int argc, char** argv) {
  const Result<> outcome =
      argc == 3 ? with_context(argv[1], make_model(argv[1], argv[2])) : failure("usage: make-model SHAPES GLB");
  if (!outcome) fmt::print(stderr, "make-model: {}\n", outcome.error());
  return outcome ? 0 : 1;
}
