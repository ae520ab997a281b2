#pragma once

#include <string>

#include "support/json/value.hpp"

namespace engine::network {

/// The JSON Schema of every frame's body, written from the same field tables as its reader and writer.
json::Value wire_schema();

/// The schema as docs/protocol.schema.json holds it.
std::string wire_schema_text();

}  // namespace engine::network
