#pragma once

#include <array>
#include <cstdint>
#include <string>
#include <vector>

#include "planetgen/archive_error.hpp"
#include "planetgen/macro_grid.hpp"
#include "support/crypto.hpp"
#include "support/schema.hpp"
#include "support/vectors.hpp"

namespace planetgen {

inline constexpr std::string_view archive_format_id = "quillmarrowden.planet";
inline constexpr std::string_view archive_generator_id = "planetgen-world-canonical";
inline constexpr std::size_t max_plate_count = 96;

enum class PlateKind : std::uint8_t { Oceanic, Continental };

struct PlateRecord {
  std::uint16_t id = 0;  ///< its place in the list
  PlateKind kind = PlateKind::Oceanic;
  glm::dvec3 center;  ///< a unit vector
  glm::dvec3 motion;
  float magnitude = 0.0f;
};

/// One scale of the noise that adds hills to the macro grid.
struct FineReliefBand {
  float wavelength_m = 0.0f;
  float amplitude_m = 0.0f;
  std::uint8_t octaves = 0;
  float gain = 0.0f;
};

constexpr auto schema_of(schema::Of<FineReliefBand>) {
  using Self = FineReliefBand;
  return schema::record("FineReliefBand", QM_FIELD(wavelength_m), QM_FIELD(amplitude_m), QM_FIELD(octaves),
                        QM_FIELD(gain));
}

inline constexpr std::uint8_t max_relief_octaves = 4;

struct FineReliefSpec {
  std::uint64_t seed = 0;
  std::array<FineReliefBand, 3> bands;  ///< the coarsest first
  float max_amplitude_m = 0.0f;
};

constexpr auto schema_of(schema::Of<FineReliefSpec>) {
  using Self = FineReliefSpec;
  return schema::record("FineReliefSpec", QM_FIELD(seed), QM_FIELD(bands), QM_FIELD(max_amplitude_m));
}

/// The whole static description of a planet. Its four long lists are read where they lie, so the bytes that it was
/// decoded from must outlive it.
struct PlanetArchive {
  std::string format_id;
  std::string generator_id;
  std::uint64_t seed = 0;
  crypto::Sha256Digest source_digest{};
  double radius_m = 0.0;
  float sea_level_m = 0.0f;
  float major_river_threshold = 0.0f;
  std::vector<PlateRecord> plates;
  MacroGrid macro;
  PackedList<std::int16_t> seasonal_temperature;  ///< twelve months for each cell, in hundredths
  PackedList<std::uint16_t> seasonal_amount;      ///< in ten-thousandths
  PackedList<std::uint16_t> seasonal_fraction;    ///< out of 65,535
  FineReliefSpec fine_relief;

  /// An archive that has passed `validate`.
  static ArchiveResult<PlanetArchive> decode(ByteView bytes);

  /// The file that `decode` reads. Nothing is checked.
  Bytes encode() const;

  /// The first rule that the archive breaks. Sampling relies on all of them.
  ArchiveResult<> validate() const;

  PlanetArchiveSample sample_lat_lon(double latitude_rad, double longitude_rad) const;
  PlanetArchiveSample sample_direction(const glm::dvec3& direction) const;
};

/// How many values a grid of that size holds at `per_cell` for each cell.
ArchiveResult<std::uint64_t> value_count(const MacroGrid& grid, std::uint64_t per_cell);

}  // namespace planetgen
