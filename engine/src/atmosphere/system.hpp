#pragma once

#include <cstdint>
#include <optional>
#include <span>
#include <vector>

#include "atmosphere/checkpoint.hpp"
#include "atmosphere/metrics.hpp"
#include "atmosphere/sample.hpp"
#include "atmosphere/scenarios.hpp"
#include "atmosphere/topology.hpp"
#include "atmosphere/workspace.hpp"
#include "support/functional.hpp"

namespace engine::atmosphere {

inline constexpr std::size_t patch_side = 48;
inline constexpr double patch_size_m = 100'000.0;

/// What a new patch needs to know of the planet under one column.
struct ColumnGround {
  float elevation_m = 0.0f;
  std::optional<float> water_level_m;  ///< none on land
  std::uint8_t biome_code = 0;
};

using GroundAt = FunctionRef<ColumnGround(const glm::dvec3& direction)>;

/// One weather patch: the air, land, sea and ice of a square of the planet. Its edges are closed, so it evolves on its
/// own, and to the same bits on any number of workers.
struct CoupledAtmosphere {
  /// New weather over the canonical planet. The seed places the fronts, which run on from one patch into the next.
  static CoupledAtmosphere initialize(std::uint64_t seed, const planet::GeodeticCoord& center);
  static CoupledAtmosphere initialize(std::uint64_t seed, const planet::GeodeticCoord& center, GroundAt ground_at);

  static Result<CoupledAtmosphere> from_checkpoint(CoupledAtmosphereCheckpoint checkpoint);
  CoupledAtmosphereCheckpoint checkpoint() const;

  /// One step of every process, then `validate_completed_state`.
  Result<> step(float environment_time_s);

  void step_surface_exchange(double dt_s, float environment_time_s);

  /// Returns the number of cells processed.
  std::size_t step_microphysics(double dt_s);

  void step_convective_turbulence(double dt_s);

  Result<> validate_completed_state() const;

  /// A scenario that would take the weather out of its bounds changes nothing.
  Result<WeatherScenarioOutcome> initialize_scenario(WeatherScenario scenario, const glm::dvec2& center_xz_m);

  /// The weather near the surface. Like the other samples, none where the patch does not cover the point.
  std::optional<CoupledAtmosphereSample> sample_local(const glm::dvec2& local_xz_m) const;
  std::optional<CoupledAtmosphereSample> sample_geodetic(const planet::GeodeticCoord& coord) const;

  std::optional<CoupledAtmosphereSample> sample_local_at_altitude(const glm::dvec2& local_xz_m,
                                                                  double altitude_m) const;
  std::optional<CoupledAtmosphereSample> sample_geodetic_at_altitude(const planet::GeodeticCoord& coord) const;

  RegionalAtmosphereTopology topology;
  AtmosphereGridMetrics metrics;
  AtmosphereState state;
  std::vector<CoupledSurfaceCell> surface_cells;
  AtmosphereScheduler scheduler;
  StepWorkspace workspace;

 private:
  /// Each column's place under the sun, worked out again only if the columns have moved.
  const std::vector<SolarPlace>& find_solar_places();

  // The processes of a step that keep to their own columns, for the columns [begin, end). A step runs all three on a
  // range of columns before the next range, so that one pass over the columns serves them.
  void exchange_surface(std::size_t begin, std::size_t end, double dt_s, const SolarClock& sun,
                        const std::vector<SolarPlace>& places);
  void form_clouds(std::size_t begin, std::size_t end, double dt_s);
  void stir(std::size_t begin, std::size_t end, double dt_s);
};

/// Hands each patch weather time and runs the steps that fall due, under the sun of `environment_time_s`. Each patch is
/// one task of the pool, and has an outcome of its own.
std::vector<Result<>> advance_patches(std::span<CoupledAtmosphere* const> patches, std::uint64_t elapsed_ns,
                                      float environment_time_s);

/// Whether air and surface are well formed and physically possible.
Result<> validate_weather(const AtmosphereBuffer& buffer, std::span<const CoupledSurfaceCell> surface_cells);

}  // namespace engine::atmosphere
