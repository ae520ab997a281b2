/*
 * Keeps the compiled transport network on disk and decides at each start whether the kept one
 * still applies. A hash of the compile's inputs is stored beside the network and must match the
 * one worked out from the present world. If the file fails to load or a check refuses it, the
 * network is compiled and written over it; a failed write is only logged, and the caller gets the
 * network all the same.
 */
#include "worldgen/world_cache.hpp"

#include "planet/canonical.hpp"
#include "support/binary.hpp"
#include "support/crypto.hpp"
#include "support/log.hpp"
#include "worldgen/transport/compile.hpp"

namespace engine::worldgen {
namespace {

constexpr Logger logger("engine::worldgen::world_cache");

/// Far more than any world's network.
constexpr std::uint64_t max_cache_size = std::uint64_t{1} << 30;

/// A kept network: what it was compiled from, and a digest of its encoding against damage.
struct CacheFile {
  crypto::Sha256Digest key{};
  crypto::Sha256Digest digest{};
  // Held as encoded bytes, so that the digest can be checked before the network itself is decoded.
  Bytes transport;
};

constexpr auto schema_of(schema::Of<CacheFile>) {
  using Self = CacheFile;
  return schema::record("CacheFile", QM_FIELD(key), QM_FIELD(digest), QM_FIELD(transport));
}

/// Everything that the compile reads besides the planet: a network compiled from other settlements or countries of the
/// same seed, as a change to their generation would make them, is never taken for theirs.
crypto::Sha256Digest key_of(const PlanetSettlementRegistry& settlements, const PlanetCountryRegistry& countries) {
  binary::Writer key;
  key.write(planet::canonical_planet_identity().fingerprint, settlements.seed(), world_generator_version,
            settlements.settlements(), settlements.facilities(), countries.settlement_countries,
            countries.field.owners);
  key.write_count(countries.countries.size());
  // Of each country only these two fields enter the key here. If the compile comes to read
  // another, it has to be added, or an outdated network would still match.
  for (const PlanetCountryRecord& country : countries.countries) key.write(country.id, country.road_doctrine);
  return crypto::sha256(key.bytes());
}

Result<PlanetTransportRegistry> decode_cache(ByteView bytes, const crypto::Sha256Digest& key,
                                             const PlanetSettlementRegistry& settlements) {
  const CacheFile file = QM_TRY(with_context("it cannot be decoded", binary::decode<CacheFile>(bytes)));
  // Compared before the digest and the inner decoding, so a file for other inputs is turned away
  // without hashing its network.
  if (file.key != key) return failure("it was made for another world or generator");
  if (crypto::sha256(file.transport) != file.digest) return failure("it is damaged");
  PlanetTransportRegistry transport =
      QM_TRY(with_context("its network cannot be decoded", binary::decode<PlanetTransportRegistry>(file.transport)));
  // The network must have one node for each settlement, so a different count is refused even when
  // the key and digest match.
  if (transport.seed != settlements.seed() || transport.nodes.size() != settlements.settlements().size()) {
    return failure("its network does not fit the settlements");
  }
  return transport;
}

void write_cache(const platform::Path& path, const crypto::Sha256Digest& key,
                 const PlanetTransportRegistry& transport) {
  CacheFile file{.key = key, .transport = binary::encode(transport).value()};
  // Hashes the encoded bytes, so it has to follow the encoding and come before the file as a whole
  // is encoded.
  file.digest = crypto::sha256(file.transport);
  const Bytes bytes = binary::encode(file).value();
  platform::IoResult<> written = platform::create_folders(path.parent_path());
  // Tried only once the folder is there; an error from either step ends in the same warning.
  if (written) written = platform::replace_file(path, bytes);
  if (!written)
    logger.warn("world cache: could not keep the transport network at {}: {}", path.string(), written.error());
}

}  // namespace

PlanetTransportRegistry cached_planet_transport(const PlanetSettlementRegistry& settlements,
                                                const PlanetCountryRegistry& countries, const platform::Path& folder) {
  // The name holds only the seed, as 16 hex digits: 255 gives transport-00000000000000ff.bin.
  // Worlds that share a seed but differ otherwise replace each other's file.
  const platform::Path path = folder / fmt::format("transport-{:016x}.bin", settlements.seed());
  const crypto::Sha256Digest key = key_of(settlements, countries);
  const platform::IoResult<Bytes> bytes = platform::read_file(path, max_cache_size);
  if (bytes) {
    Result<PlanetTransportRegistry> kept = decode_cache(*bytes, key, settlements);
    if (kept) {
      logger.info("world cache: read the transport network from {}", path.string());
      return *std::move(kept);
    }
    logger.warn("world cache: {} is not used, since {}; compiling the transport network anew", path.string(),
                kept.error());
  } else if (bytes.error().kind != platform::IoError::Kind::NotFound) {
    // A missing file is normal at a first start and passes without a warning; other read errors
    // are reported here.
    logger.warn("world cache: {} cannot be read ({}); compiling the transport network anew", path.string(),
                bytes.error());
  }
  PlanetTransportRegistry transport = transport::compile_planet_transport(settlements, countries);
  write_cache(path, key, transport);
  return transport;
}

}  // namespace engine::worldgen
