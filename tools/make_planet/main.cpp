/*
 * Builds the whole world in memory, adds the months, packs both into one archive and writes it to
 * the path given. The archive is validated and encoded before the disk is touched, so a failure up
 * to there leaves an existing file alone. The path is the only input; seeds and settings are
 * constants.
 */
#include <cstdio>

#include "layers.hpp"
#include "seasons.hpp"
#include "support/platform/files.hpp"

// Makes the canonical planet. Saves carry its fingerprint: any change to what this program writes orphans them all.
namespace make_planet {
namespace {

using planetgen::PackedList;

// In the unit of the RiverFlow layer, which it is to be compared with. It is only stored here and
// filters nothing.
constexpr float major_river_flow_m3_s = 1'000.0f;

// Stored as a recipe, not applied to the cells. With each octave at 0.45 of the one before, the
// amplitudes sum to (220 + 70 + 46) * 1.6525 = 555.24 m, just within the 560 m bound.
constexpr planetgen::FineReliefSpec fine_relief{
    .seed = seed_for("fine relief"),
    .bands = {{{.wavelength_m = 12'000.0f, .amplitude_m = 220.0f, .octaves = 3, .gain = 0.45f},
               {.wavelength_m = 2'400.0f, .amplitude_m = 70.0f, .octaves = 3, .gain = 0.45f},
               {.wavelength_m = 480.0f, .amplitude_m = 46.0f, .octaves = 3, .gain = 0.45f}}},
    .max_amplitude_m = 560.0f,
};

Result<Bytes> make_archive() {
  // The member initialisers do the work, in the order of declaration: plates, terrain, climate,
  // waters. Each stage reads the ones before it.
  const World world;
  const Seasons seasons = make_seasons(world.terrain, world.climate);
  const auto cells = map_cells<planetgen::LayerValues>([&](Cell cell) { return layers_of(world, cell); });
  // A view of the records' raw memory, which the archive takes as a list of floats. The layout of
  // LayerValues is thus part of the format, and the cells must outlive the view.
  const ByteView cell_bytes(reinterpret_cast<const std::uint8_t*>(cells.data()), std::span(cells).size_bytes());

  const planetgen::PlanetArchive archive{
      .format_id = std::string(planetgen::archive_format_id),
      .generator_id = std::string(planetgen::archive_generator_id),
      .seed = planetgen::canonical_planet_seed,
      .source_digest = planetgen::canonical_source_digest(),
      .radius_m = radius_m,
      .major_river_threshold = major_river_flow_m3_s,
      .plates = world.tectonics.plates,
      .macro = {PackedList<float>(cell_bytes), width, height},
      .seasonal_temperature = PackedList<std::int16_t>(seasons.temperature),
      .seasonal_amount = PackedList<std::uint16_t>(seasons.precipitation),
      .seasonal_fraction = PackedList<std::uint16_t>(seasons.snow_cover),
      .fine_relief = fine_relief,
  };
  QM_TRY(archive.validate());
  return archive.encode();
}

Result<> write_archive(const platform::Path& path) {
  const Bytes archive = QM_TRY(make_archive());
  // An unchanged file keeps its date, which spares the build from linking it into every program again.
  if (platform::read_file(path, archive.size()) == archive) return {};
  // A bare file name has an empty parent path; making it absolute first yields the working folder.
  QM_TRY(platform::create_folders(std::filesystem::absolute(path).parent_path()));
  QM_TRY(platform::replace_file(path, archive));
  return {};
}

}  // namespace
}  // namespace make_planet

int main(int argc, char** argv) {
  const Result<> outcome = argc == 2 ? make_planet::write_archive(argv[1]) : failure("usage: make-planet ARCHIVE");
  if (!outcome) fmt::print(stderr, "make-planet: {}\n", outcome.error());
  return outcome ? 0 : 1;
}
