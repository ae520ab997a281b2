#pragma once

#include <cstdint>
#include <string>
#include <vector>

#include "parts/description.hpp"
#include "support/schema.hpp"
#include "support/vectors.hpp"

// Ports as a package declares them. Faces, directions, kinds and substances stay text until a block is placed, so that
// registration can say which port has a wrong one.
namespace engine::parts {

/// Where a pipe or a shaft attaches.
struct PartTransportPortDefinition {
  std::string name;
  std::string face;
  glm::vec3 location;  ///< in the box frame
  std::string direction;
  std::vector<std::string> accepted;
};

constexpr auto schema_of(schema::Of<PartTransportPortDefinition>) {
  using Self = PartTransportPortDefinition;
  return schema::strict_record("PartTransportPortDefinition", QM_FIELD(name), QM_FIELD(face), QM_FIELD(location),
                               QM_FIELD(direction), QM_FIELD(accepted).or_default().via<ShortList>());
}

/// Where a logic link attaches.
struct PartLogicPortDefinition {
  std::uint8_t index = 0;
  std::string name;
  std::string kind;
  std::string face;
  glm::vec3 location;  ///< in the box frame
  std::string direction;
};

constexpr auto schema_of(schema::Of<PartLogicPortDefinition>) {
  using Self = PartLogicPortDefinition;
  return schema::strict_record("PartLogicPortDefinition", QM_FIELD(index), QM_FIELD(name), QM_FIELD(kind),
                               QM_FIELD(face), QM_FIELD(location), QM_FIELD(direction));
}

/// A package's ports file.
struct Ports {
  std::vector<PartTransportPortDefinition> transport_ports;
  std::vector<PartLogicPortDefinition> logic_ports;
};

constexpr auto schema_of(schema::Of<Ports>) {
  using Self = Ports;
  return schema::strict_record("Ports", QM_FIELD(transport_ports).or_default().via<ShortList>(),
                               QM_FIELD(logic_ports).or_default().via<ShortList>());
}

}  // namespace engine::parts
