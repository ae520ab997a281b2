#pragma once

#include "atmosphere/system.hpp"

namespace engine::atmosphere {

ColumnGround canonical_ground(const glm::dvec3& direction);

/// Weather that follows latitude and height, crossed by bands of cloud with a front along each.
CoupledAtmosphereCheckpoint initial_weather(std::uint64_t seed, const RegionalAtmosphereTopology& topology,
                                            GroundAt ground_at);

}  // namespace engine::atmosphere
