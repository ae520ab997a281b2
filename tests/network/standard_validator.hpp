#pragma once

#include <string>
#include <string_view>
#include <vector>

// A JSON Schema validator that the project did not write, to hold the schema to the standard as clients read it.
namespace engine::network {

/// A body and the definition of the schema that it should meet; an empty name stands for the schema itself.
struct SchemaCase {
  std::string body;
  std::string definition;
};

/// For each case, an empty text when the standard validator takes the body, else its objection. Runs the distribution's
/// Python with its jsonschema package, once for all of the cases.
std::vector<std::string> standard_objections(std::string_view schema, const std::vector<SchemaCase>& cases);

}  // namespace engine::network
