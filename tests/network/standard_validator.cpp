/*
 * Hands a schema and a list of cases to a Python script through files in a temporary folder, and
 * reads its answers from a pipe. The script prints one line for each case, and the order of the
 * lines is what ties an answer to its case.
 */
#include "standard_validator.hpp"

#include <cstdio>
#include <memory>

#include <fmt/format.h>

#include "kit/folders.hpp"
#include "support/json.hpp"

namespace engine::network {
namespace {

/// The interpreter for which the distribution packages jsonschema, whatever else the path holds.
constexpr std::string_view python = "/usr/bin/python3";

}  // namespace

std::vector<std::string> standard_objections(std::string_view schema, const std::vector<SchemaCase>& cases) {
  // Declared before the pipe and so destroyed after it: pclose waits for the script to end before
  // its input files are removed.
  const kit::TemporaryFolder folder;
  kit::write_text(folder / "schema.json", schema);
  json::Value::Array documents;
  for (const SchemaCase& each : cases) {
    documents.push_back(json::Value::Members{{"definition", each.definition}, {"body", each.body}});
  }
  kit::write_text(folder / "documents.json", json::write(json::Value(std::move(documents))));

  const std::string command =
      fmt::format("{} {} {} {}", python, kit::source_path("tests/network/standard_validator.py").native(),
                  (folder / "schema.json").native(), (folder / "documents.json").native());
  const std::unique_ptr<FILE, int (*)(FILE*)> output(::popen(command.c_str(), "r"), ::pclose);
  if (!output) throw std::runtime_error("cannot start " + command);
  std::string printed;
  char buffer[4096];
  for (std::size_t read; (read = std::fread(buffer, 1, sizeof buffer, output.get())) > 0;) printed.append(buffer, read);

  std::vector<std::string> objections;
  // Only a line that ends in a newline counts as an answer.
  for (std::size_t start = 0, end; (end = printed.find('\n', start)) != std::string::npos; start = end + 1) {
    const std::string line = printed.substr(start, end - start);
    objections.push_back(line == "valid" ? "" : line);
  }
  // A script that breaks off prints too few lines, and stray output too many. Either would assign
  // answers to the wrong cases.
  if (objections.size() != cases.size()) {
    throw std::runtime_error(
        fmt::format("{} answered {} of {} cases:\n{}", command, objections.size(), cases.size(), printed));
  }
  return objections;
}

}  // namespace engine::network
