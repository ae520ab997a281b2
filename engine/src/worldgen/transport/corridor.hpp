#pragma once

#include "worldgen/transport/alignment.hpp"
#include "worldgen/transport/geodesic.hpp"

namespace engine::worldgen::transport {

/// The course of a road between two places, around water and over the easiest ground. None if there is no such way or
/// if they are more than 600 km apart.
std::optional<Polyline> terrain_aware_road_corridor(const planet::GeodeticCoord& from, const planet::GeodeticCoord& to,
                                                    const AlignmentPolicy& policy);

}  // namespace engine::worldgen::transport
