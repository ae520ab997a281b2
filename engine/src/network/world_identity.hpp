#pragma once

#include <cstdint>

#include "support/crypto.hpp"
#include "support/schema.hpp"

namespace engine::network {

using PlanetFingerprint = crypto::Sha256Digest;

/// All that a world is generated from. A client that knows it sees the same ground, roads and cities as the server.
struct WorldIdentity {
  PlanetFingerprint planet{};
  std::uint64_t simulation_seed = 0;

  bool operator==(const WorldIdentity&) const = default;
};

constexpr auto schema_of(schema::Of<WorldIdentity>) {
  using Self = WorldIdentity;
  return schema::strict_record("WorldIdentity", QM_FIELD(planet), QM_FIELD(simulation_seed));
}

}  // namespace engine::network
