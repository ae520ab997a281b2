/*
 * Builds the ports of a placed block from the text its part declares. Both builders walk the
 * declarations in order, turn face and location by the block's rotation and parse the words into
 * enums. An unknown transport word comes back as a failure, while the logic builder counts on
 * validation having checked its words.
 */
#include "parts/ports.hpp"

#include <algorithm>

#include "parts/orientation.hpp"
#include "support/snake_case.hpp"

namespace engine::parts {
namespace {

template <class Value>
Result<Value> transport_term(std::string_view what, std::string_view name) {
  if (const std::optional<Value> value = schema::from_snake_case<Value>(name)) return *value;
  return failure("invalid transport {} {}", what, name);
}

}  // namespace

std::optional<Face> part_face(std::string_view name) { return schema::from_snake_case<Face>(name); }

// Turns the face's normal and finds it again among face_normals, whose index is the enumerator's
// value. The table must therefore keep the order of Face, and the rotation must carry axes onto
// axes, or the search ends past the last face.
Face rotate(Face face, std::uint8_t rotation) {
  return static_cast<Face>(std::ranges::find(face_normals, rotation_basis(rotation) * normal(face)) -
                           face_normals.begin());
}

Result<std::vector<TransportPort>> transport_ports(BlockKind kind, const Cell& anchor, std::uint8_t rotation) {
  std::vector<TransportPort> ports;
  for (const PartTransportPortDefinition& declared : kind.definition().transport_ports) {
    // The location is turned but not shifted by the anchor, so it stays relative to the block's
    // box.
    TransportPort port{
        .block = anchor, .name = declared.name, .location = rotation_basis(rotation) * declared.location};
    // The first unknown word ends the call, so no partial list gets out.
    port.face = rotate(QM_TRY(transport_term<Face>("face", declared.face)), rotation);
    port.direction = QM_TRY(transport_term<TransportDirection>("direction", declared.direction));
    for (const std::string& name : declared.accepted) {
      port.accepted.push_back(QM_TRY(transport_term<matter::Substance>("substance", name)));
    }
    ports.push_back(std::move(port));
  }
  return ports;
}

std::vector<LogicPort> logic_ports(BlockKind kind, const Cell& anchor, std::uint8_t rotation) {
  std::vector<LogicPort> ports;
  for (const PartLogicPortDefinition& declared : kind.definition().logic_ports) {
    ports.push_back(
        {.key = {anchor, declared.index},
         .name = declared.name,
         .kind = must(schema::from_snake_case<LogicType>(declared.kind), "part catalog validates logic type"),
         .face = rotate(must(part_face(declared.face), "part catalog validates logic port faces"), rotation),
         .location = rotation_basis(rotation) * declared.location,
         .direction = must(schema::from_snake_case<LogicDirection>(declared.direction),
                           "part catalog validates logic direction")});
  }
  return ports;
}

bool directions_permit_link(LogicType kind, LogicDirection from, LogicDirection to) {
  // Between two bidirectional ports electricity passes either way. Bidirectional to Input is
  // allowed for Electric and refused for the other kinds.
  if (kind == LogicType::Electric) return from != LogicDirection::Input && to != LogicDirection::Output;
  return from == LogicDirection::Output && to == LogicDirection::Input;
}

}  // namespace engine::parts
