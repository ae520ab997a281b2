#pragma once

#include <cstdint>
#include <optional>
#include <vector>

#include "atmosphere/air.hpp"
#include "support/result.hpp"
#include "support/schema.hpp"

namespace engine::atmosphere {

inline constexpr double min_surface_pressure_pa = 50'000.0;
inline constexpr double max_surface_pressure_pa = 110'000.0;

/// The most cloud, rain or ice that a kilogram of air holds: 0.1 kg as it lies on their grid.
inline constexpr double max_condensate = 0.10000002384185791;

/// A cell is one layer of one column. Layer 0 is the lowest.
constexpr std::size_t cell_index(std::size_t column, std::size_t layer) { return column * layer_count + layer; }

/// The air of a patch: a pressure for each column, and the other fields for each cell. Water is in kg per kg of air.
struct AtmosphereBuffer {
  /// Still, cloudless air.
  static AtmosphereBuffer horizontally_uniform(std::size_t columns, double surface_pressure_pa,
                                               double potential_temperature_k, double specific_humidity);

  /// Snaps every field to its grid, so that the saved bits do not depend on how the values were reached.
  void quantize_in_place();

  /// Every field has its length and only finite values.
  Result<> validate() const;

  /// Every field has its length.
  bool has_shape() const;
  /// Whether the columns [begin, end) of a buffer with its shape are finite and within the bounds of
  /// `validate_atmosphere_bounds`, by a quick look that leaves a doubt about a wind near its limit to those checks.
  bool is_plainly_sound(std::size_t begin, std::size_t end) const;

  bool operator==(const AtmosphereBuffer&) const = default;

  std::uint64_t columns = 0;
  std::vector<double> surface_pressure_pa;
  std::vector<double> air_mass_kg_m2;
  std::vector<double> potential_temperature_k;
  std::vector<double> specific_humidity;
  std::vector<double> cloud_liquid;
  std::vector<double> rain_water;
  std::vector<double> cloud_ice;
  std::vector<double> wind_east_m_s;
  std::vector<double> wind_north_m_s;
  std::vector<double> turbulence;
};

constexpr auto schema_of(schema::Of<AtmosphereBuffer>) {
  using Self = AtmosphereBuffer;
  return schema::record("AtmosphereBuffer", QM_FIELD(columns), QM_FIELD(surface_pressure_pa), QM_FIELD(air_mass_kg_m2),
                        QM_FIELD(potential_temperature_k), QM_FIELD(specific_humidity), QM_FIELD(cloud_liquid),
                        QM_FIELD(rain_water), QM_FIELD(cloud_ice), QM_FIELD(wind_east_m_s), QM_FIELD(wind_north_m_s),
                        QM_FIELD(turbulence));
}

/// The fields that go wherever the air goes.
inline constexpr std::array carried_fields{&AtmosphereBuffer::potential_temperature_k,
                                           &AtmosphereBuffer::specific_humidity,
                                           &AtmosphereBuffer::cloud_liquid,
                                           &AtmosphereBuffer::rain_water,
                                           &AtmosphereBuffer::cloud_ice,
                                           &AtmosphereBuffer::wind_east_m_s,
                                           &AtmosphereBuffer::wind_north_m_s,
                                           &AtmosphereBuffer::turbulence};

/// Whether a buffer that has passed `validate` holds weather that is physically possible.
Result<> validate_atmosphere_bounds(const AtmosphereBuffer& buffer);

/// A patch's air through time.
struct AtmosphereState {
  /// Makes the quantized scratch current and keeps the old buffer for its storage. Returns the new revision.
  std::uint64_t commit_scratch(std::uint64_t step_ns);

  AtmosphereBuffer current;
  std::optional<AtmosphereBuffer> scratch;  ///< where the dynamics writes the next state
  std::uint64_t revision = 0;
  std::uint64_t simulated_time_ns = 0;
};

}  // namespace engine::atmosphere
