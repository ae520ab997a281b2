/*
 * Builds weather patches from a seed or from a checkpoint, steps them through time and saves them
 * again. Both ways of building end in `assemble`, which derives the metrics afresh from the
 * topology. A step runs the processes that stay within a column, then the dynamics over the whole
 * grid, and ends with a check of the result. `advance_patches` turns elapsed time into whole steps
 * for each patch and spreads the patches that have steps due over the pool.
 */
#include "atmosphere/system.hpp"

#include <algorithm>
#include <atomic>
#include <utility>

#include "atmosphere/columns.hpp"
#include "atmosphere/dynamics.hpp"
#include "atmosphere/initial_weather.hpp"
#include "atmosphere/quantize.hpp"
#include "support/pool.hpp"

namespace engine::atmosphere {
namespace {

CoupledAtmosphere assemble(RegionalAtmosphereTopology topology, CoupledAtmosphereCheckpoint weather) {
  // The metrics must be worked out before the return below, which moves `topology` away.
  AtmosphereGridMetrics metrics = AtmosphereGridMetrics::from_topology(topology);
  // The first step snaps the cells' elevations. A patch must see the same ones whether it was restored since or not.
  std::ranges::transform(
      weather.surface_cells, metrics.surface_elevation_m.begin(),
      [](const CoupledSurfaceCell& cell) { return quantized(cell.surface_elevation_m, length_quantum_m); });
  // The surface cells are moved out here, so their elevations had to be read first. The workspace
  // is not part of a checkpoint and starts out in its default state.
  return {.topology = std::move(topology),
          .metrics = std::move(metrics),
          .state = {.current = std::move(weather.buffer),
                    .revision = weather.revision,
                    .simulated_time_ns = weather.simulated_time_ns},
          .surface_cells = std::move(weather.surface_cells),
          .scheduler = weather.scheduler};
}

}  // namespace

CoupledAtmosphere CoupledAtmosphere::initialize(std::uint64_t seed, const planet::GeodeticCoord& center) {
  return initialize(seed, center, [](const glm::dvec3& direction) { return canonical_ground(direction); });
}

CoupledAtmosphere CoupledAtmosphere::initialize(std::uint64_t seed, const planet::GeodeticCoord& center,
                                                GroundAt ground_at) {
  RegionalAtmosphereTopology topology(patch_side, patch_size_m, center);
  CoupledAtmosphereCheckpoint weather = initial_weather(seed, topology, ground_at);
  return assemble(std::move(topology), std::move(weather));
}

Result<> CoupledAtmosphereCheckpoint::validate() const {
  QM_TRY(with_context("atmosphere checkpoint center is invalid", center.validate()));
  constexpr AtmosphereScheduler model;
  // A default-constructed scheduler holds the model's own step and step limit, and the checkpoint
  // must agree with both. The accumulator must hold less than one step, so time worth a whole step
  // is refused.
  if (scheduler.step_ns != model.step_ns || scheduler.max_steps != model.max_steps ||
      scheduler.accumulator_ns >= model.step_ns) {
    return failure("atmosphere checkpoint scheduler does not match the current model");
  }
  // The two comparisons tie three numbers together: 48 * 48 = 2304 columns, and as many surface
  // cells.
  if (buffer.columns != squared(patch_side) || buffer.columns != surface_cells.size()) {
    return failure("atmosphere checkpoint grid shape does not match the current model");
  }
  return validate_weather(buffer, surface_cells);
}

Result<CoupledAtmosphere> CoupledAtmosphere::from_checkpoint(CoupledAtmosphereCheckpoint checkpoint) {
  // The topology's constructor has no result to return, so an invalid centre has to be turned away
  // before it runs.
  QM_TRY(checkpoint.validate());
  RegionalAtmosphereTopology topology(patch_side, patch_size_m, checkpoint.center);
  return assemble(std::move(topology), std::move(checkpoint));
}

CoupledAtmosphereCheckpoint CoupledAtmosphere::checkpoint() const {
  // Of the topology only the centre is saved. The side and size are constants, so
  // `from_checkpoint` can derive the grid and its metrics again.
  return {.center = topology.center,
          .buffer = state.current,
          .revision = state.revision,
          .simulated_time_ns = state.simulated_time_ns,
          .scheduler = scheduler,
          .surface_cells = surface_cells};
}

Result<> CoupledAtmosphere::step(float environment_time_s) {
  const double dt_s = seconds_of(scheduler.step_ns);
  const SolarClock sun(environment_time_s);
  // Found before the columns are split into ranges, so that the workers only read the shared list.
  const std::vector<SolarPlace>& places = find_solar_places();
  for_each_column_range(state.current.columns, [&](std::size_t begin, std::size_t end) {
    exchange_surface(begin, end, dt_s, sun, places);
    form_clouds(begin, end, dt_s);
    stir(begin, end, dt_s);
  });
  // Transport reads neighbouring columns, so it cannot join the pass above, where each range
  // touches only its own.
  QM_TRY(step_atmosphere(state, metrics, {.step_ns = scheduler.step_ns}, workspace.dynamics));
  return validate_completed_state();
}

Result<> CoupledAtmosphere::validate_completed_state() const { return validate_weather(state.current, surface_cells); }

std::vector<Result<>> advance_patches(std::span<CoupledAtmosphere* const> patches, std::uint64_t elapsed_ns,
                                      float environment_time_s) {
  struct Due {
    std::size_t index;
    std::uint32_t steps;
  };
  std::vector<Due> due;
  for (std::size_t index = 0; index < patches.size(); ++index) {
    // `advance` must be called on each patch, due or not, so that its scheduler takes in the
    // elapsed time. A patch with zero steps gets no task.
    if (const std::uint32_t steps = patches[index]->scheduler.advance(elapsed_ns)) due.push_back({index, steps});
  }

  // Slots follow the order of `patches`, and a patch with nothing due keeps the default outcome,
  // which is success. Tasks write to different slots and need no lock. A patch must not be listed
  // twice, or two tasks could step it at once.
  std::vector<Result<>> outcomes(patches.size());
  pool::for_each_index(due.size(), [&](std::size_t task) {
    const auto [index, steps] = due[task];
    Result<>& outcome = outcomes[index];
    // The first failed step ends the loop, so its error is kept and the patch's remaining steps
    // are not run. Other patches go on.
    for (std::uint32_t step = 0; step < steps && outcome; ++step) outcome = patches[index]->step(environment_time_s);
  });
  return outcomes;
}

Result<> validate_weather(const AtmosphereBuffer& buffer, std::span<const CoupledSurfaceCell> surface_cells) {
  // One look over the columns clears sound weather; anything else goes through the checks in turn for its message.
  if (buffer.has_shape() && surface_cells.size() == buffer.columns) {
    // Several ranges may clear the flag at once. It only goes from true to false, so their order
    // does not matter.
    std::atomic<bool> is_sound = true;
    for_each_column_range(buffer.columns, [&](std::size_t begin, std::size_t end) {
      if (!buffer.is_plainly_sound(begin, end) || !are_sound(surface_cells.subspan(begin, end - begin))) {
        is_sound.store(false, std::memory_order_relaxed);
      }
    });
    if (is_sound.load()) return {};
  }
  // The quick look can accept weather but not reject it: whatever it doubts is still accepted if
  // these three checks pass.
  QM_TRY(buffer.validate());
  QM_TRY(validate_atmosphere_bounds(buffer));
  return validate_surface_cells(surface_cells);
}

}  // namespace engine::atmosphere
