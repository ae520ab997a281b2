#pragma once

#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "matter/substance.hpp"
#include "parts/block_kind.hpp"
#include "parts/logic_link.hpp"

// Ports as they lie on a placed block, turned into the vehicle's frame.
namespace engine::parts {

enum class Face { PosX, NegX, PosY, NegY, PosZ, NegZ };

constexpr auto schema_of(schema::Of<Face>) {
  return schema::enumeration("PosX", "NegX", "PosY", "NegY", "PosZ", "NegZ");
}

inline Cell normal(Face face) { return face_normals[std::to_underlying(face)]; }

/// The face that packages spell exactly so: "pos_x".
std::optional<Face> part_face(std::string_view name);

Face rotate(Face face, std::uint8_t rotation);

enum class PortDirection { Input, Output, Bidirectional };
using TransportDirection = PortDirection;
using LogicDirection = PortDirection;

constexpr auto schema_of(schema::Of<PortDirection>) { return schema::enumeration("Input", "Output", "Bidirectional"); }

struct TransportPort {
  Cell block;
  std::string name;
  Face face = Face::PosX;
  glm::vec3 location;
  TransportDirection direction = PortDirection::Input;
  std::vector<matter::Substance> accepted;  ///< empty for anything

  bool operator==(const TransportPort&) const = default;
};

constexpr auto schema_of(schema::Of<TransportPort>) {
  using Self = TransportPort;
  return schema::record("TransportPort", QM_FIELD(block), QM_FIELD(name), QM_FIELD(face), QM_FIELD(location),
                        QM_FIELD(direction), QM_FIELD(accepted));
}

struct LogicPort {
  LogicPortKey key;
  std::string name;
  LogicType kind = LogicType::Number;
  Face face = Face::PosX;
  glm::vec3 location;
  LogicDirection direction = PortDirection::Input;

  bool operator==(const LogicPort&) const = default;
};

constexpr auto schema_of(schema::Of<LogicPort>) {
  using Self = LogicPort;
  return schema::record("LogicPort", QM_FIELD(key), QM_FIELD(name), QM_FIELD(kind), QM_FIELD(face), QM_FIELD(location),
                        QM_FIELD(direction));
}

/// In the order of their declaration.
Result<std::vector<TransportPort>> transport_ports(BlockKind kind, const Cell& anchor, std::uint8_t rotation);
std::vector<LogicPort> logic_ports(BlockKind kind, const Cell& anchor, std::uint8_t rotation);

/// Signals run from an output to an input; only electricity may also use a bidirectional port.
bool directions_permit_link(LogicType kind, LogicDirection from, LogicDirection to);

}  // namespace engine::parts
