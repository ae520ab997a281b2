#pragma once

#include <cstdint>

#include "atmosphere/dynamics.hpp"

namespace engine::atmosphere {

/// Writes into `next` the air and all it carries after one step of upwind transport between the columns of `now`.
/// Returns how many fluxes were cut back because their cell would have lost too much.
std::uint64_t transport_air(const AtmosphereBuffer& now, AtmosphereBuffer& next, const AtmosphereGridMetrics& metrics,
                            const AtmosphereDynamicsConfig& config);

}  // namespace engine::atmosphere
