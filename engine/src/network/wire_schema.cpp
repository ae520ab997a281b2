/*
 * Builds one JSON Schema document for the frame bodies listed in wire_schema. A single
 * SchemaWriter describes them all and gathers the named definitions, and its document call at the
 * end joins these with the title, the description and an anyOf list of the bodies.
 * wire_schema_text then renders that value as text.
 */
#include "network/wire_schema.hpp"

#include <fmt/format.h>

#include "admission/handshake.hpp"
#include "network/commands.hpp"
#include "network/events.hpp"
#include "network/frames.hpp"
#include "network/snapshot.hpp"
#include "support/json.hpp"

namespace engine::network {
namespace {

constexpr std::string_view title = "QuillMarrowden client protocol";

constexpr std::string_view overview =
    "The body of each kind of frame, as the server reads and writes it. A body that this schema allows decodes, "
    "provided that no object holds a key twice and nothing nests deeper than 127 levels. A standard validator also "
    "counts a whole number written with a fraction or an exponent, as 7.0 or 7e0, as an integer; the server reads "
    "integers in digits alone, and refuses a command with such a number by a Notice. The server writes every key "
    "of a record, null for an optional one that is empty. A variant is {\"Name\": data}, or the bare string \"Name\" "
    "when it has no data.";

/// One kind of frame, and the schema of its body.
struct Body {
  FrameKind kind;
  std::string_view direction;
  json::Value schema;
};

/// Names a union, which has no table of its own to name it.
json::Value named(json::SchemaWriter& writer, std::string_view name, json::Value schema) {
  // The union goes into the writer's definitions, and the caller gets only a reference to it,
  // which then stands as the frame's body.
  writer.define(name, std::move(schema));
  return json::reference_to(name);
}

}  // namespace

json::Value wire_schema() {
  json::SchemaWriter writer;
  // Braced initialisers run from first to last, so definitions reach the writer in the order of
  // this list.
  Body bodies[] = {
      {FrameKind::Command, "to the server", named(writer, "Command", writer.describe<ClientCommand>())},
      {FrameKind::Event, "to the client", named(writer, "Event", writer.describe<ServerEvent>())},
      {FrameKind::Snapshot, "to the client", writer.describe<Snapshot>()},
      {FrameKind::Challenge, "to the client", writer.describe<admission::AdmissionChallenge>()},
      {FrameKind::AdmissionRequest, "to the server", writer.describe<admission::AdmissionRequest>()},
      {FrameKind::AdmissionResult, "to the client",
       named(writer, "AdmissionResult", writer.describe<admission::AdmissionResult>())},
  };
  json::Value::Array kinds;
  for (Body& body : bodies) {
    // anyOf does not say which frame a branch is for, so each gets its kind's number and
    // direction. This has to happen before the schema is moved out.
    json::add_description(body.schema, fmt::format("Frame kind {}, {}.", static_cast<int>(body.kind), body.direction));
    kinds.push_back(std::move(body.schema));
  }
  // The writer is given up here, so every body must have been described by now.
  return std::move(writer).document({{"title", title}, {"description", overview}, {"anyOf", std::move(kinds)}});
}

std::string wire_schema_text() { return json::write(wire_schema(), json::Layout::Pretty) + "\n"; }

}  // namespace engine::network
