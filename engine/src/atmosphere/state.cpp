/*
 * Builds, checks, quantizes and commits the air of a patch. `validate` checks lengths and then
 * finiteness, and `validate_atmosphere_bounds` relies on both when it looks for impossible values.
 * The checks pair a quick pass over whole ranges with an exact test of single cells, which also
 * names the faulty quantity. `commit_scratch` quantizes the next state before it becomes current,
 * so the current air after a commit lies on the grids.
 */
#include "atmosphere/state.hpp"

#include <algorithm>
#include <atomic>
#include <utility>

#include "atmosphere/columns.hpp"
#include "atmosphere/layers.hpp"
#include "atmosphere/quantize.hpp"

namespace engine::atmosphere {
namespace {

constexpr double max_wind_m_s = 120.0;

QM_WIDE_VECTORS bool all_finite(const double* values, std::size_t count) {
  std::size_t finite = 0;
  // Counting instead of leaving at the first bad value keeps the loop free of branches, so it can
  // vectorise. A NaN compares false and is not counted.
  for (std::size_t index = 0; index < count; ++index) finite += std::abs(values[index]) < infinity<double> ? 1 : 0;
  return finite == count;
}

/// Whether every value of the fields is finite, the columns looked at side by side. The fields have their lengths.
bool all_finite(const AtmosphereBuffer& buffer) {
  // Tasks share this flag and change it in one direction, from true to false, so relaxed stores
  // are enough: no other data is handed over through it.
  std::atomic<bool> finite = true;
  for_each_column_range(buffer.columns, [&](std::size_t begin, std::size_t end) {
    // The layers of a column lie next to each other, so a range of columns is one unbroken slice
    // of cells. Columns [2, 4) start at cell 2 * `layer_count` and span 2 * `layer_count` cells.
    // Pressure and air mass are named here because `carried_fields` leaves them out.
    bool holds = all_finite(&buffer.surface_pressure_pa[begin], end - begin) &&
                 all_finite(&buffer.air_mass_kg_m2[cell_index(begin, 0)], (end - begin) * layer_count);
    for (const auto field : carried_fields) {
      holds = holds && all_finite(&(buffer.*field)[cell_index(begin, 0)], (end - begin) * layer_count);
    }
    if (!holds) finite.store(false, std::memory_order_relaxed);
  });
  return finite.load();
}

// The single `&` evaluates both comparisons without a branch, which `plainly_possible` needs to
// vectorise. A NaN is never within.
bool within(double value, double min, double max) { return (value >= min) & (value <= max); }

bool is_too_fast(double east_m_s, double north_m_s) {
  // The squares settle most of the range without the costlier `hypot`. A wind of (100, 60) sums to
  // 13600, below 119² = 14161, and is accepted at once; (96, 72) sums to 14400, so `hypot`
  // decides, and its 120 is still allowed. A NaN wind is not reported here, so finiteness has to
  // be checked first.
  const bool is_near_limit = squared(east_m_s) + squared(north_m_s) > squared(max_wind_m_s - 1.0);
  return is_near_limit && std::hypot(east_m_s, north_m_s) > max_wind_m_s;
}

/// Whether every cell of [begin, end) is finite and plainly within its bounds, in a form that vectorises. A wind near
/// its limit is left to the exact test.
QM_WIDE_VECTORS bool plainly_possible(const AtmosphereBuffer& buffer, std::size_t begin, std::size_t end) {
  // The margin of 1 m/s keeps rounding in the squares from passing a wind that `hypot` would
  // reject. Winds from 119 to 120 m/s are therefore doubtful though possible, and false from this
  // function does not prove a fault.
  constexpr double plainly_slow_m_s = max_wind_m_s - 1.0;
  std::size_t doubtful = 0;
  for (std::size_t cell = begin; cell < end; ++cell) {
    const bool is_plain =
        (buffer.air_mass_kg_m2[cell] > 0.0) &
        (buffer.air_mass_kg_m2[cell] < infinity<double>)&within(buffer.potential_temperature_k[cell], 150.0, 1100.0) &
        within(buffer.specific_humidity[cell], 0.0, 0.35) & within(buffer.cloud_liquid[cell], 0.0, max_condensate) &
        within(buffer.rain_water[cell], 0.0, max_condensate) & within(buffer.cloud_ice[cell], 0.0, max_condensate) &
        within(buffer.turbulence[cell], 0.0, 400.0) &
        (squared(buffer.wind_east_m_s[cell]) + squared(buffer.wind_north_m_s[cell]) <= squared(plainly_slow_m_s));
    doubtful += is_plain ? 0 : 1;
  }
  return doubtful == 0;
}

/// The first quantity of a cell that is out of bounds, or null.
const char* impossible_quantity(const AtmosphereBuffer& buffer, std::size_t cell) {
  // The order of these tests decides which quantity is named when several are out of bounds. The
  // limits must match those in `plainly_possible`: if that one were looser, a range could pass
  // that this test would reject. An infinite air mass is left to `validate`.
  if (!(buffer.air_mass_kg_m2[cell] > 0.0)) return "air mass";
  if (!within(buffer.potential_temperature_k[cell], 150.0, 1100.0)) return "potential temperature";
  if (!within(buffer.specific_humidity[cell], 0.0, 0.35)) return "humidity";
  if (!within(buffer.cloud_liquid[cell], 0.0, max_condensate)) return "cloud liquid";
  if (!within(buffer.rain_water[cell], 0.0, max_condensate)) return "rain water";
  if (!within(buffer.cloud_ice[cell], 0.0, max_condensate)) return "cloud ice";
  if (!within(buffer.turbulence[cell], 0.0, 400.0)) return "turbulence";
  if (is_too_fast(buffer.wind_east_m_s[cell], buffer.wind_north_m_s[cell])) return "wind";
  return nullptr;
}

template <class Quantize>
void quantize_each(std::vector<double>& values, std::size_t begin, std::size_t end, const Quantize& quantize) {
  for (std::size_t index = begin; index < end; ++index) values[index] = quantize(values[index]);
}

/// A buffer whose fields disagree in length: each field over its own.
void quantize_unshaped(AtmosphereBuffer& air) {
  // Each field is walked by its own size, as `columns` says nothing reliable about lengths here.
  // The grids must equal those in `quantize` below, so that a value snaps alike whichever path it
  // takes.
  const auto all = [](std::vector<double>& values, auto quantize) {
    quantize_each(values, 0, values.size(), quantize);
  };
  all(air.surface_pressure_pa, [](double value) { return quantized_non_negative(value, 0x1p-4); });
  all(air.air_mass_kg_m2, [](double value) { return quantized_non_negative(value, 1e-9); });
  all(air.potential_temperature_k, [](double value) { return quantized(value, 0x1p-10); });
  for (std::vector<double>* water : {&air.specific_humidity, &air.cloud_liquid, &air.rain_water, &air.cloud_ice}) {
    all(*water, [](double value) { return quantized_non_negative(value, 0x1p-24); });
  }
  for (std::vector<double>* wind : {&air.wind_east_m_s, &air.wind_north_m_s}) {
    all(*wind, [](double value) { return quantized(value, 0x1p-12); });
  }
  all(air.turbulence, [](double value) { return quantized_non_negative(value, 1e-6); });
}

/// The columns [begin, end) of a buffer whose fields have their lengths, every value on its own.
QM_WIDE_VECTORS void quantize(AtmosphereBuffer& air, std::size_t begin, std::size_t end) {
  // Pressure has one value per column and is indexed by `begin` and `end`; the other fields use
  // the matching cell range.
  const std::size_t first = cell_index(begin, 0), last = cell_index(end, 0);
  quantize_each(air.surface_pressure_pa, begin, end,
                [](double value) { return quantized_non_negative(value, 0x1p-4); });
  quantize_each(air.air_mass_kg_m2, first, last, [](double value) { return quantized_non_negative(value, 1e-9); });
  quantize_each(air.potential_temperature_k, first, last, [](double value) { return quantized(value, 0x1p-10); });
  // The water grid of 2^-24 is the one `max_condensate` lies on, at 1677722 steps, so a value at
  // that limit is already a grid point.
  for (std::vector<double>* water : {&air.specific_humidity, &air.cloud_liquid, &air.rain_water, &air.cloud_ice}) {
    quantize_each(*water, first, last, [](double value) { return quantized_non_negative(value, 0x1p-24); });
  }
  for (std::vector<double>* wind : {&air.wind_east_m_s, &air.wind_north_m_s}) {
    quantize_each(*wind, first, last, [](double value) { return quantized(value, 0x1p-12); });
  }
  quantize_each(air.turbulence, first, last, [](double value) { return quantized_non_negative(value, 1e-6); });
}

}  // namespace

AtmosphereBuffer AtmosphereBuffer::horizontally_uniform(std::size_t columns, double surface_pressure_pa,
                                                        double potential_temperature_k, double specific_humidity) {
  const std::size_t cells = columns * layer_count;
  AtmosphereBuffer buffer{.columns = columns};
  buffer.surface_pressure_pa.assign(columns, surface_pressure_pa);
  // Each layer gets the same mass, derived from the pressure, so the two fields agree from the
  // start.
  buffer.air_mass_kg_m2.assign(cells, surface_pressure_pa / surface_pressure_per_layer_mass);
  buffer.potential_temperature_k.assign(cells, potential_temperature_k);
  buffer.specific_humidity.assign(cells, specific_humidity);
  // Potential temperature and humidity already have this length and keep their values. The other
  // carried fields grow from empty and are filled with zeros, which gives the still, cloudless
  // air.
  for (const auto field : carried_fields) (buffer.*field).resize(cells);
  return buffer;
}

void AtmosphereBuffer::quantize_in_place() {
  // The parallel path slices each field by column and would run past the end of a short one, so it
  // needs the shape to hold.
  if (has_shape()) {
    for_each_column_range(columns, [&](std::size_t begin, std::size_t end) { quantize(*this, begin, end); });
  } else {
    quantize_unshaped(*this);
  }
}

bool AtmosphereBuffer::has_shape() const {
  return surface_pressure_pa.size() == columns && air_mass_kg_m2.size() == columns * layer_count &&
         std::ranges::all_of(carried_fields,
                             [&](auto field) { return (this->*field).size() == columns * layer_count; });
}

bool AtmosphereBuffer::is_plainly_sound(std::size_t begin, std::size_t end) const {
  const auto is_plain = [](double pressure_pa) {
    return within(pressure_pa, min_surface_pressure_pa, max_surface_pressure_pa);
  };
  // Indexes without checking lengths, so the caller must know that the buffer has its shape. False
  // can mean just a wind close to its limit.
  return std::all_of(surface_pressure_pa.data() + begin, surface_pressure_pa.data() + end, is_plain) &&
         plainly_possible(*this, cell_index(begin, 0), cell_index(end, 0));
}

Result<> AtmosphereBuffer::validate() const {
  if (surface_pressure_pa.size() != columns) {
    return failure("atmosphere surface-pressure length does not match cell count");
  }
  // Both length checks must come before `all_finite`, which indexes the fields by `columns`.
  // Pressure was tested apart to give it its own message.
  if (!has_shape()) {
    return failure("atmosphere layer-field length does not match grid shape");
  }
  if (!all_finite(*this)) {
    return failure("atmosphere contains a non-finite value");
  }
  return {};
}

Result<> validate_atmosphere_bounds(const AtmosphereBuffer& buffer) {
  const std::vector<double>& pressure_pa = buffer.surface_pressure_pa;
  if (first_failing(pressure_pa.size(), columns_per_task, [&](std::size_t column) {
        return !within(pressure_pa[column], min_surface_pressure_pa, max_surface_pressure_pa);
      }) < pressure_pa.size()) {
    return failure("atmosphere pressure violates the public physical bounds");
  }
  const std::size_t cells = buffer.air_mass_kg_m2.size();
  // The cell test is exact, while the range test lets a plainly possible stretch pass without it.
  // A result equal to `cells` means that nothing failed.
  const std::size_t first = first_failing(
      cells, columns_per_task * layer_count,
      [&](std::size_t cell) { return impossible_quantity(buffer, cell) != nullptr; },
      [&](std::size_t begin, std::size_t end) { return plainly_possible(buffer, begin, end); });
  if (first < cells) {
    // The name cannot be null, since this same test has just failed for the cell `first`.
    return failure("atmosphere layer {} violates the public physical bounds", impossible_quantity(buffer, first));
  }
  return {};
}

std::uint64_t AtmosphereState::commit_scratch(std::uint64_t step_ns) {
  // The scratch still holds a value after a commit, namely the previous air. This check therefore
  // does not notice a second commit without new contents, which would bring the old state back:
  // the scratch must be rewritten before each commit.
  ensure(scratch.has_value(), "atmosphere scratch must be prepared before commit");
  scratch->quantize_in_place();
  // Swapping exchanges the storage of the vectors instead of copying it, so the next step can
  // write into buffers that are already allocated.
  std::swap(current, *scratch);
  // Time and revision stop at their maximum instead of wrapping, so neither ever goes backwards.
  simulated_time_ns = saturating_add(simulated_time_ns, step_ns);
  revision = saturating_add(revision, 1);
  return revision;
}

}  // namespace engine::atmosphere
