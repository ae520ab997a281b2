#pragma once

#include "atmosphere/sample.hpp"
#include "atmosphere/state.hpp"
#include "atmosphere/topology.hpp"

namespace engine::atmosphere {

/// The air between a stencil's columns, at the level nearest to a pressure.
Result<AtmospherePointSample> sample_at_pressure(const AtmosphereState& state, const AtmosphereSampleStencil& stencil,
                                                 double target_pa);

/// The air of the lowest layer.
Result<AtmospherePointSample> sample_near_surface(const AtmosphereState& state, const AtmosphereSampleStencil& stencil);

}  // namespace engine::atmosphere
