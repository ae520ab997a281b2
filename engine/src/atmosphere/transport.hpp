#pragma once

#include <cstdint>

#include "atmosphere/dynamics.hpp"

namespace engine::atmosphere {

/// Works out, over the workers, what each edge of `now` would carry in one step and how much of that each cell can
/// afford, into the workspace, whose edges of each column must already be in place.
void plan_fluxes(const AtmosphereBuffer& now, const AtmosphereGridMetrics& metrics,
                 const AtmosphereDynamicsConfig& config, DynamicsWorkspace& workspace);

/// Writes into `next` the air and all it carries in the columns [begin, end) after one step of upwind transport between
/// the columns of `now`, as planned. Each column gathers what its edges bring in their order, so the columns can be
/// moved side by side and to the same bits as one pass over the edges. Returns how many fluxes across the edges
/// whose first column is among them were cut back because their cell would have lost too much.
std::uint64_t transport_columns(std::size_t begin, std::size_t end, const AtmosphereBuffer& now, AtmosphereBuffer& next,
                                const AtmosphereGridMetrics& metrics, const DynamicsWorkspace& workspace);

}  // namespace engine::atmosphere
