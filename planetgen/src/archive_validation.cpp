/*
 * Checks an archive against the rules that sampling relies on, and stops at the first broken one.
 * Identity, grid shape, seasons, plates and relief are settled before the cells, since the cell
 * check indexes the grid by its stated size and needs the number of plates. The cells are checked
 * by rows through the pool, against limits that are gathered once beforehand.
 */
#include <algorithm>

#include "planetgen/archive.hpp"
#include "support/pool.hpp"

namespace planetgen {
namespace {

using enum LayerQuantity;

/// False for NaN.
template <class Number>
bool within(Number value, std::type_identity_t<Number> min, std::type_identity_t<Number> max) {
  // The type comes from `value` alone, and the bounds convert to it. Both ends are allowed.
  return value >= min && value <= max;
}

// Infinity equals its own truncation and passes, so a range check has to come first. NaN fails.
bool is_whole(float value) { return value == std::trunc(value); }

template <class Number, class Rule>
bool holds_for_all(const PackedList<Number>& list, const Rule& rule) {
  // There is no early exit: the whole list is read even after a failure. An empty list passes.
  bool holds = true;
  for (std::size_t index = 0; index < list.size(); ++index) holds &= rule(list[index]);
  return holds;
}

ArchiveResult<> validate_identity(const PlanetArchive& archive) {
  QM_TRY(require(archive.format_id == archive_format_id, "wrong archive format"));
  if (archive.generator_id != archive_generator_id) return refused(ArchiveError::Kind::UnsupportedVersion);
  // The finite check is there for infinity, which would pass the comparison.
  QM_TRY(require(std::isfinite(archive.radius_m) && archive.radius_m > 100'000.0, "invalid planet radius"));
  QM_TRY(require(archive.sea_level_m == 0.0f && archive.source_digest != crypto::Sha256Digest{},
                 "invalid manifest identity"));
  return require(within(archive.major_river_threshold, 10.0f, 100'000.0f), "invalid major river threshold");
}

ArchiveResult<> validate_shape(const MacroGrid& grid) {
  // The smallest grid is 2 by 1, and 1024 by 512 also passes. `MacroGrid` needs sides above zero,
  // because it takes `height - 1` and a remainder by `width`.
  QM_TRY(require(grid.width >= 2 && grid.width % 2 == 0 && grid.height == grid.width / 2, "macro grid must be 2:1"));
  const std::uint64_t count = QM_TRY(value_count(grid, layer_count));
  return require(grid.values.size() == count, "wrong macro value count");
}

ArchiveResult<> validate_seasons(const PlanetArchive& archive) {
  // Safe from overflow once `validate_shape` has passed, since that multiplied the same cell count
  // by the larger 56.
  const std::uint64_t count = archive.macro.cell_count() * month_count;
  QM_TRY(require(archive.seasonal_temperature.size() == count && archive.seasonal_amount.size() == count &&
                     archive.seasonal_fraction.size() == count,
                 "wrong seasonal climate value count"));
  // In stored hundredths the temperature limits mean -100 to 70, and in ten-thousandths the amount
  // limit means 6. The fractions have no check, because every 16-bit value is within 0 to 65,535.
  return require(holds_for_all(archive.seasonal_temperature, [](int value) { return within(value, -10'000, 7'000); }) &&
                     holds_for_all(archive.seasonal_amount, [](int value) { return value <= 60'000; }),
                 "seasonal climate value outside physical range");
}

ArchiveResult<> validate_plates(const std::vector<PlateRecord>& plates) {
  QM_TRY(require(within(plates.size(), 1, max_plate_count), "invalid plate count"));
  for (std::size_t place = 0; place < plates.size(); ++place) {
    const PlateRecord& plate = plates[place];
    // Compares the squared length, which spares a root; 1e-9 there allows an error of about 5e-10
    // in the length itself. A NaN fails the comparison.
    const bool has_unit_center = std::abs(length_squared(plate.center) - 1.0) <= 1e-9;
    // An id must equal its position, so duplicates and gaps are refused and an id can serve as an
    // index into the list.
    QM_TRY(require(
        plate.id == place && has_unit_center && is_finite(plate.motion) && within(plate.magnitude, 0.0f, 250.0f),
        "invalid plate record"));
  }
  return {};
}

bool is_valid(const FineReliefBand& band) {
  return within(band.wavelength_m, 200.0f, 50'000.0f) && within(band.amplitude_m, 0.0f, 1'000.0f) &&
         within(band.octaves, 1, max_relief_octaves) && within(band.gain, 0.0f, 0.8f);
}

// Wavelengths must strictly fall from band to band, so equal ones are refused. The amplitudes
// together may take up about eight ninths of the maximum: with a maximum of 900 m, their sum may
// reach about 800 m.
bool is_valid(const FineReliefSpec& relief) {
  const auto& [coarse, middle, fine] = relief.bands;
  return is_valid(coarse) && is_valid(middle) && is_valid(fine) && coarse.wavelength_m > middle.wavelength_m &&
         middle.wavelength_m > fine.wavelength_m && std::isfinite(relief.max_amplitude_m) &&
         relief.max_amplitude_m > 0.0f &&
         middle.amplitude_m + coarse.amplitude_m + fine.amplitude_m <= relief.max_amplitude_m * 0.8888889f;
}

/// The rules that each cell of the macro grid must keep.
class CellRules {
 public:
  // Splits the ranges into two flat arrays, so that checking a cell needs no call for each layer.
  // The plate count is kept as a float to compare directly with layer values; at 96 or less it is
  // exact.
  explicit CellRules(std::size_t plate_count) : plate_count_(static_cast<float>(plate_count)) {
    for (std::uint8_t layer = 0; layer < layer_count; ++layer) {
      min_[layer] = valid_range(LayerQuantity{layer}).min;
      max_[layer] = valid_range(LayerQuantity{layer}).max;
    }
  }

  // The range check has to stay first: it removes NaN and infinity, which `is_whole` alone would
  // not do, and negative plate ids. After it, the later rules can compare plain numbers.
  ArchiveResult<> check(const LayerValues& cell) const {
    const auto& layer = cell.by_index;
    QM_TRY(require(is_in_range(cell), "macro field value is outside its public range"));
    QM_TRY(require(is_whole(cell[LayerQuantity::Biome]), "invalid biome code"));
    QM_TRY(require(is_whole(cell[PlateId]) && cell[PlateId] < plate_count_, "invalid plate id"));
    QM_TRY(require(is_whole(layer[18]) && is_whole(cell[WaterbodyId]) && is_whole(layer[40]) && is_whole(layer[55]),
                   "categorical layer is not integral"));
    // The slack of 0.001 leaves room for rounding in two fractions that share a whole: 0.6 and
    // 0.4005 pass, 0.6 and 0.402 do not.
    QM_TRY(require(layer[44] + layer[45] <= 1.001f && layer[37] <= layer[38],
                   "derived environmental fields are inconsistent"));
    // The range of the drainage area includes zero, so this rule is stricter than the one above.
    // Elevation and water level may be equal.
    return require(cell[Elevation] <= cell[WaterLevel] && cell[DrainageArea] > 0.0f,
                   "macro field violates physical range");
  }

 private:
  // Joins the comparisons with `&` instead of `&&`, so that the loop has no branch on the values.
  // NaN fails both comparisons.
  bool is_in_range(const LayerValues& cell) const {
    int in_range = 1;
    for (std::size_t layer = 0; layer < layer_count; ++layer) {
      in_range &= (cell.by_index[layer] >= min_[layer]) & (cell.by_index[layer] <= max_[layer]);
    }
    return in_range;
  }

  std::array<float, layer_count> min_;
  std::array<float, layer_count> max_;
  float plate_count_;
};

ArchiveResult<> validate_cells(const MacroGrid& grid, const CellRules& rules) {
  const auto check_row = [&](std::size_t row) -> ArchiveResult<> {
    for (std::size_t column = 0; column < grid.width; ++column) {
      // Leaves the row at its first bad cell, while other rows still give outcomes of their own.
      QM_TRY(rules.check(grid.cell(row * grid.width + column)));
    }
    return {};
  };
  for (const ArchiveResult<>& outcome : pool::map(grid.height, check_row)) {
    if (outcome) continue;
    // A non-finite value anywhere is reported first. It is out of range too, so a sound grid needs no search for one.
    QM_TRY(require(holds_for_all(grid.values, [](float value) { return std::isfinite(value); }),
                   "non-finite macro value"));
    return outcome;
  }
  return {};
}

}  // namespace

// The shape must pass before the seasons and cells, whose checks trust the cell count, and the
// plates before `CellRules`, which takes their number as the limit for plate ids.
ArchiveResult<> PlanetArchive::validate() const {
  QM_TRY(validate_identity(*this));
  QM_TRY(validate_shape(macro));
  QM_TRY(validate_seasons(*this));
  QM_TRY(validate_plates(plates));
  QM_TRY(require(is_valid(fine_relief), "invalid fine relief specification"));
  return validate_cells(macro, CellRules(plates.size()));
}

}  // namespace planetgen
