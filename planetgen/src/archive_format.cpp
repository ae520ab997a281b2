/*
 * Turns a planet archive into file bytes and back. Decoding settles size, magic and digest before
 * it parses, then reads the manifest, whose grid size fixes how long the lists after it must be,
 * and validates the finished archive last. Encoding writes the same fields in the same order, so
 * the reading and writing functions have to change together.
 */
#include <algorithm>

#include "planetgen/archive.hpp"
#include "support/binary.hpp"
#include "support/text.hpp"

// The file is a magic number, the SHA-256 of the payload, and the payload.
namespace planetgen {
namespace {

using enum ArchiveError::Kind;

constexpr std::array<std::uint8_t, 8> magic{'Q', 'M', 'P', 'L', 'N', 'T', 0x00, 0x03};
constexpr std::size_t digest_size = sizeof(crypto::Sha256Digest);
constexpr std::size_t payload_offset = magic.size() + digest_size;
constexpr std::size_t max_file_size = 256 << 20;
// 268,435,456 bytes of four-byte floats make 67,108,864 values.
constexpr std::uint64_t max_macro_values = max_file_size / sizeof(float);

// The size checks come first because `first` and `subspan` need that many bytes to be there. A
// file of just magic and digest passes them with an empty payload.
ArchiveResult<ByteView> verified_payload(ByteView file) {
  if (file.size() > max_file_size) return refused(TooLarge);
  if (file.size() < payload_offset) return refused(Truncated);
  if (!std::ranges::equal(file.first(magic.size()), magic)) return refused(BadMagic);
  const ByteView payload = file.subspan(payload_offset);
  if (!std::ranges::equal(file.subspan(magic.size(), digest_size), crypto::sha256(payload))) {
    return refused(CorruptPayload);
  }
  return payload;
}

// Copies the text out, so that unlike the lists it does not depend on the file's bytes.
ArchiveResult<std::string> read_string(binary::Reader& reader) {
  const std::string_view value = text_of(reader.take(reader.read<std::uint16_t>()));
  QM_TRY(require(text::is_utf8(value), "invalid UTF-8"));
  return std::string(value);
}

// The length is stored in 16 bits, so the text must not be longer than 65,535 bytes.
void write_string(binary::Writer& writer, std::string_view value) {
  writer.write(static_cast<std::uint16_t>(value.size()));
  writer.write_raw(value.data(), value.size());
}

ArchiveResult<PlateRecord> read_plate(binary::Reader& reader) {
  // Braced initialisers run from left to right, so the id is read before the kind.
  PlateRecord plate{.id = reader.read<std::uint16_t>(), .kind = PlateKind{reader.read<std::uint8_t>()}};
  QM_TRY(require(plate.kind <= PlateKind::Continental, "invalid plate kind"));
  reader.read_into(plate.center, plate.motion, plate.magnitude);
  return plate;
}

template <class Number>
void read_list(binary::Reader& reader, std::uint64_t count, PackedList<Number>& list) {
  list = PackedList<Number>(reader.take(count, sizeof(Number)));
}

ArchiveResult<> read_manifest(binary::Reader& reader, PlanetArchive& archive) {
  archive.format_id = QM_TRY(read_string(reader));
  archive.generator_id = QM_TRY(read_string(reader));
  std::uint16_t plate_count = 0;
  // The plate count stands before the relief, but the plates themselves come after it.
  reader.read_into(archive.seed, archive.source_digest, archive.radius_m, archive.sea_level_m,
                   archive.major_river_threshold, archive.macro.width, archive.macro.height, plate_count,
                   archive.fine_relief);
  // Checked before the loop, so that a bad count cannot drive it.
  QM_TRY(require(plate_count >= 1 && plate_count <= max_plate_count, "invalid plate count"));
  while (archive.plates.size() < plate_count) archive.plates.push_back(QM_TRY(read_plate(reader)));
  return {};
}

Bytes encode_manifest(const PlanetArchive& archive) {
  binary::Writer writer;
  write_string(writer, archive.format_id);
  write_string(writer, archive.generator_id);
  writer.write(archive.seed, archive.source_digest, archive.radius_m, archive.sea_level_m,
               archive.major_river_threshold, archive.macro.width, archive.macro.height,
               static_cast<std::uint16_t>(archive.plates.size()), archive.fine_relief);
  for (const PlateRecord& plate : archive.plates) {
    writer.write(plate.id, std::to_underlying(plate.kind), plate.center, plate.motion, plate.magnitude);
  }
  return std::move(writer).finish();
}

ArchiveResult<> read_lists(binary::Reader& reader, PlanetArchive& archive) {
  const std::uint64_t macro_count = reader.read_count();
  const std::uint64_t expected_count = QM_TRY(value_count(archive.macro, layer_count));
  QM_TRY(require(macro_count == expected_count && macro_count <= max_macro_values, "wrong macro value count"));
  read_list(reader, macro_count, archive.macro.values);

  const std::uint64_t seasonal_count = reader.read_count();
  // This product cannot overflow, because the same cell count times 56 has just passed the check
  // above. The one count serves all three lists that follow.
  QM_TRY(require(seasonal_count == archive.macro.cell_count() * month_count, "wrong seasonal climate value count"));
  read_list(reader, seasonal_count, archive.seasonal_temperature);
  read_list(reader, seasonal_count, archive.seasonal_amount);
  read_list(reader, seasonal_count, archive.seasonal_fraction);
  return {};
}

// A `Refusal` thrown at any depth of the parse ends up here as `Truncated`, while broken rules
// come back as ordinary results.
ArchiveResult<PlanetArchive> read_payload(ByteView payload) try {
  binary::Reader reader(payload);
  PlanetArchive archive;
  QM_TRY(read_manifest(reader, archive));
  QM_TRY(read_lists(reader, archive));
  QM_TRY(require(reader.at_end(), "trailing bytes"));
  return archive;
} catch (const binary::Refusal&) {
  return refused(Truncated);
}

Bytes encode_count(std::uint64_t count) { return must(binary::encode(count), "a count has a binary form"); }

}  // namespace

// Two 32-bit sides cannot overflow the 64-bit cell count, so the multiplication by `per_cell` is
// the one to check.
ArchiveResult<std::uint64_t> value_count(const MacroGrid& grid, std::uint64_t per_cell) {
  std::uint64_t count = 0;
  if (__builtin_mul_overflow(grid.cell_count(), per_cell, &count)) return refused(TooLarge);
  return count;
}

ArchiveResult<PlanetArchive> PlanetArchive::decode(ByteView bytes) {
  const ByteView payload = QM_TRY(verified_payload(bytes));
  PlanetArchive archive = QM_TRY(read_payload(payload));
  QM_TRY(archive.validate());
  return archive;
}

// Gathers the payload as views, so that the long lists are hashed where they lie and copied once,
// into the file. The seasonal count is taken from the temperatures, so the other two seasonal
// lists must be just as long.
Bytes PlanetArchive::encode() const {
  const Bytes manifest = encode_manifest(*this);
  const Bytes macro_count = encode_count(macro.values.size());
  const Bytes seasonal_count = encode_count(seasonal_temperature.size());
  const ByteView payload[] = {manifest,
                              macro_count,
                              macro.values.bytes(),
                              seasonal_count,
                              seasonal_temperature.bytes(),
                              seasonal_amount.bytes(),
                              seasonal_fraction.bytes()};

  crypto::Sha256 hash;
  std::size_t size = payload_offset;
  for (const ByteView piece : payload) {
    hash.update(piece);
    size += piece.size();
  }

  Bytes file;
  file.reserve(size);
  const auto append = [&](ByteView piece) { file.insert(file.end(), piece.begin(), piece.end()); };
  append(magic);
  // The digest stands before the payload in the file, which is why the pieces are hashed in a loop
  // of their own first.
  append(hash.finish());
  std::ranges::for_each(payload, append);
  return file;
}

}  // namespace planetgen
