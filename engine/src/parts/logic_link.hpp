#pragma once

#include <compare>
#include <cstdint>
#include <string>
#include <tuple>

#include "parts/cell.hpp"
#include "support/schema.hpp"

namespace engine::parts {

enum class LogicType { Number, OnOff, Electric, Composite, Video, Sound };

constexpr auto schema_of(schema::Of<LogicType>) {
  return schema::enumeration("Number", "OnOff", "Electric", "Composite", "Video", "Sound");
}

/// One logic port of a vehicle: its block's anchor, and the index that the part declares for it.
struct LogicPortKey {
  Cell block_coord;
  std::uint8_t index = 0;

  bool operator==(const LogicPortKey&) const = default;

  std::strong_ordering operator<=>(const LogicPortKey& other) const {
    return std::tie(block_coord.x, block_coord.y, block_coord.z, index) <=>
           std::tie(other.block_coord.x, other.block_coord.y, other.block_coord.z, other.index);
  }
};

constexpr auto schema_of(schema::Of<LogicPortKey>) {
  using Self = LogicPortKey;
  return schema::record("LogicPortKey", QM_FIELD(block_coord), QM_FIELD(index));
}

inline std::string describe(const LogicPortKey& key) {
  return fmt::format("LogicPortKey {{ block_coord: {}, index: {} }}", cell_text(key.block_coord), key.index);
}

/// A wire from one logic port to another.
struct LogicLink {
  LogicPortKey from;
  LogicPortKey to;

  auto operator<=>(const LogicLink&) const = default;
};

constexpr auto schema_of(schema::Of<LogicLink>) {
  using Self = LogicLink;
  return schema::record("LogicLink", QM_FIELD(from), QM_FIELD(to));
}

}  // namespace engine::parts
