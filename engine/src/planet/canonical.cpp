/*
 * Decodes the embedded planet once, checks it against the constants the generator is built with,
 * and hands out a shared runtime. The archive is decoded first, then identified, then given to the
 * surface.
 */
#include "planet/canonical.hpp"

#include "planetgen/canonical_source.hpp"

QM_EMBEDDED_FILE(planet_archive)

namespace engine::planet {
namespace {

using planetgen::PlanetArchive;

crypto::Sha256Digest derived_digest(std::string_view purpose, const crypto::Sha256Digest& archive_digest) {
  // The purpose is hashed ahead of the archive's digest, so one archive yields a separate digest
  // per purpose. Changing a purpose string changes the fingerprint that saves know the planet by.
  crypto::Sha256 hash;
  hash.update(bytes_of(purpose));
  hash.update(archive_digest);
  return hash.finish();
}

CanonicalPlanetIdentity identify(const PlanetArchive& archive) {
  ensure(archive.format_id == planetgen::archive_format_id, "embedded canonical planet has the wrong archive format");
  ensure(archive.seed == planetgen::canonical_planet_seed, "embedded canonical planet has the wrong seed");
  ensure(archive.source_digest == planetgen::canonical_source_digest(),
         "embedded canonical planet has the wrong source digest");
  ensure(archive.macro.width == planetgen::canonical_grid_width, "embedded canonical planet has the wrong grid size");

  const crypto::Sha256Digest archive_digest = crypto::sha256(canonical_archive_bytes());
  return {.format_id = planetgen::archive_format_id,
          .generator_id = archive.generator_id,
          .seed = archive.seed,
          .source_digest = archive.source_digest,
          .archive_digest = archive_digest,
          .auxiliary_digest = derived_digest("quillmarrowden.planet.auxiliary", archive_digest),
          .fingerprint = derived_digest("quillmarrowden.planet.fingerprint", archive_digest)};
}

const PlanetArchive& canonical_archive() {
  // The runtime keeps a reference to this archive, so it must be static. Being completed before
  // the runtime, it is also destroyed after it.
  static const PlanetArchive archive =
      must(PlanetArchive::decode(canonical_archive_bytes()), "embedded canonical planet archive is invalid");
  return archive;
}

}  // namespace

ByteView canonical_archive_bytes() { return planet_archive(); }

const PlanetRuntime& PlanetRuntime::canonical() {
  // Initialization of a local static runs once, even when several threads ask first.
  static const PlanetRuntime runtime{canonical_archive(), identify(canonical_archive()),
                                     planetgen::PlanetSurface(canonical_archive())};
  return runtime;
}

}  // namespace engine::planet
