#pragma once

#include <cstdint>
#include <string_view>

#include "planetgen/archive.hpp"
#include "planetgen/surface.hpp"
#include "support/crypto.hpp"

// The one planet, compiled into the executable and decoded by whoever first asks for it.
namespace engine::planet {

struct CanonicalPlanetIdentity {
  std::string_view format_id;
  std::string_view generator_id;
  std::uint64_t seed = 0;
  crypto::Sha256Digest source_digest{};
  crypto::Sha256Digest archive_digest{};  ///< of the whole file
  crypto::Sha256Digest auxiliary_digest{};
  crypto::Sha256Digest fingerprint{};  ///< what saves and clients know the planet by
};

struct PlanetRuntime {
  const planetgen::PlanetArchive& archive;
  CanonicalPlanetIdentity identity;
  planetgen::PlanetSurface surface;

  static const PlanetRuntime& canonical();
};

inline const CanonicalPlanetIdentity& canonical_planet_identity() { return PlanetRuntime::canonical().identity; }

/// The embedded file.
ByteView canonical_archive_bytes();

}  // namespace engine::planet
