/*
 * Describes one vehicle project for the network, in the coordinates of the region it is seen from.
 */
#pragma once

#include "network/frame_snapshot.hpp"
#include "server/build_frame.hpp"

namespace game::server {

network::BuildFrameSnapshot build_frame_snapshot(const BuildFrame& frame, const SimulationRegion& seen_from,
                                                 bool selected, std::uint64_t tick);

}  // namespace game::server
