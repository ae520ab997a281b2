#pragma once

#include <string_view>

#include "parts/grid.hpp"

/// Vehicle designs for the tests and benchmarks of every folder.
namespace designs {

/// A built-in part by the name of its package: `block("wheel", {0, 0, 2})`.
engine::parts::PlacedBlock block(std::string_view name, const engine::parts::Cell& coord, std::uint8_t rotation = 0);

/// The grid of a blueprint in this folder. All fit the starter yard, stand on y = 0 and drive toward +z.
///
/// - "truck": a diesel flatbed with an enclosed hold, which has a hopper and a fluid port
/// - "cart": a seat, a battery and a motor on four wheels; the motor runs while the starter is held
/// - "boat": a sealed hull with an open hold on deck, and below it a rudder and a propeller that is driven like the
/// cart
engine::parts::VehicleGrid load(std::string_view name);

}  // namespace designs
