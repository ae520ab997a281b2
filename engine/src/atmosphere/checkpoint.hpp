#pragma once

#include <cstdint>
#include <vector>

#include "atmosphere/scheduler.hpp"
#include "atmosphere/state.hpp"
#include "atmosphere/surface_cell.hpp"
#include "planet/coordinates.hpp"

namespace engine::atmosphere {

/// The saved form of a patch. Its grid follows from the centre.
struct CoupledAtmosphereCheckpoint {
  planet::GeodeticCoord center;
  AtmosphereBuffer buffer;
  std::uint64_t revision = 0;
  std::uint64_t simulated_time_ns = 0;
  AtmosphereScheduler scheduler;
  std::vector<CoupledSurfaceCell> surface_cells;

  /// Whether a patch can be restored from it.
  Result<> validate() const;

  bool operator==(const CoupledAtmosphereCheckpoint&) const = default;
};

constexpr auto schema_of(schema::Of<CoupledAtmosphereCheckpoint>) {
  using Self = CoupledAtmosphereCheckpoint;
  return schema::record("CoupledAtmosphereCheckpoint", QM_FIELD(center), QM_FIELD(buffer), QM_FIELD(revision),
                        QM_FIELD(simulated_time_ns), QM_FIELD(scheduler), QM_FIELD(surface_cells));
}

}  // namespace engine::atmosphere
