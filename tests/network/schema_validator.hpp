#pragma once

#include <string>
#include <string_view>
#include <vector>

#include "support/json/value.hpp"

// Enough of a JSON Schema validator to hold the protocol's records against the protocol's schema.
namespace engine::network {

/// Checks values against the definitions of a schema document, in the part of draft 2020-12 that the schema writer
/// uses. A keyword outside that part is an error of its own, so that nothing in the schema goes unchecked. Like the
/// server's reader, it takes an integer in digits alone.
class SchemaValidator {
 public:
  explicit SchemaValidator(json::Value document) : document_(std::move(document)) {}

  /// What is wrong with the document, each at its JSON pointer; nothing when it is valid. `definition` names one of the
  /// schema's `$defs`, and an empty name stands for the schema itself.
  std::vector<std::string> errors(std::string_view text, std::string_view definition = "") const;

 private:
  struct Check;

  json::Value document_;
};

}  // namespace engine::network
