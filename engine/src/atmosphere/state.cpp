#include "atmosphere/state.hpp"

#include <algorithm>
#include <utility>

#include "atmosphere/layers.hpp"
#include "atmosphere/quantize.hpp"

namespace engine::atmosphere {
namespace {

constexpr double max_wind_m_s = 120.0;

QM_WIDE_VECTORS bool all_finite(const std::vector<double>& values) {
  std::size_t finite = 0;
  for (const double value : values) finite += std::abs(value) < infinity<double> ? 1 : 0;
  return finite == values.size();
}

bool within(double value, double min, double max) { return value >= min && value <= max; }

bool is_too_fast(double east_m_s, double north_m_s) {
  const bool is_near_limit = squared(east_m_s) + squared(north_m_s) > squared(max_wind_m_s - 1.0);
  return is_near_limit && std::hypot(east_m_s, north_m_s) > max_wind_m_s;
}

/// The first quantity of a cell that is out of bounds, or null.
const char* impossible_quantity(const AtmosphereBuffer& buffer, std::size_t cell) {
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

QM_WIDE_VECTORS void quantize(AtmosphereBuffer& air) {
  for (double& value : air.surface_pressure_pa) value = quantized_non_negative(value, 0x1p-4);
  for (double& value : air.air_mass_kg_m2) value = quantized_non_negative(value, 1e-9);
  for (double& value : air.potential_temperature_k) value = quantized(value, 0x1p-10);
  for (std::vector<double>* water : {&air.specific_humidity, &air.cloud_liquid, &air.rain_water, &air.cloud_ice}) {
    for (double& value : *water) value = quantized_non_negative(value, 0x1p-24);
  }
  for (std::vector<double>* wind : {&air.wind_east_m_s, &air.wind_north_m_s}) {
    for (double& value : *wind) value = quantized(value, 0x1p-12);
  }
  for (double& value : air.turbulence) value = quantized_non_negative(value, 1e-6);
}

}  // namespace

AtmosphereBuffer AtmosphereBuffer::horizontally_uniform(std::size_t columns, double surface_pressure_pa,
                                                        double potential_temperature_k, double specific_humidity) {
  const std::size_t cells = columns * layer_count;
  AtmosphereBuffer buffer{.columns = columns};
  buffer.surface_pressure_pa.assign(columns, surface_pressure_pa);
  buffer.air_mass_kg_m2.assign(cells, surface_pressure_pa / surface_pressure_per_layer_mass);
  buffer.potential_temperature_k.assign(cells, potential_temperature_k);
  buffer.specific_humidity.assign(cells, specific_humidity);
  for (const auto field : carried_fields) (buffer.*field).resize(cells);
  return buffer;
}

void AtmosphereBuffer::quantize_in_place() { quantize(*this); }

Result<> AtmosphereBuffer::validate() const {
  const auto every_layer_field = [&](auto holds) {
    return holds(air_mass_kg_m2) &&
           std::ranges::all_of(carried_fields, [&](auto field) { return holds(this->*field); });
  };
  if (surface_pressure_pa.size() != columns) {
    return failure("atmosphere surface-pressure length does not match cell count");
  }
  if (!every_layer_field([&](const std::vector<double>& values) { return values.size() == columns * layer_count; })) {
    return failure("atmosphere layer-field length does not match grid shape");
  }
  if (!all_finite(surface_pressure_pa) || !every_layer_field(all_finite)) {
    return failure("atmosphere contains a non-finite value");
  }
  return {};
}

Result<> validate_atmosphere_bounds(const AtmosphereBuffer& buffer) {
  for (const double pressure_pa : buffer.surface_pressure_pa) {
    if (!within(pressure_pa, min_surface_pressure_pa, max_surface_pressure_pa)) {
      return failure("atmosphere pressure violates the public physical bounds");
    }
  }
  for (std::size_t cell = 0; cell < buffer.air_mass_kg_m2.size(); ++cell) {
    if (const char* quantity = impossible_quantity(buffer, cell)) {
      return failure("atmosphere layer {} violates the public physical bounds", quantity);
    }
  }
  return {};
}

std::uint64_t AtmosphereState::commit_scratch(std::uint64_t step_ns) {
  ensure(scratch.has_value(), "atmosphere scratch must be prepared before commit");
  scratch->quantize_in_place();
  std::swap(current, *scratch);
  simulated_time_ns = saturating_add(simulated_time_ns, step_ns);
  revision = saturating_add(revision, 1);
  return revision;
}

}  // namespace engine::atmosphere
