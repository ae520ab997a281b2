#pragma once

#include <vector>

#include "worldgen/bases/base.hpp"
#include "worldgen/inhabited.hpp"

namespace engine::worldgen {

/// No spot is chosen farther than this from its base.
inline constexpr float clear_ground_reach_m = 80.0f;

/// Open ground beside a base's workshop, as near, level and dry as can be had. No two of the spots overlap.
struct ClearGround {
  /// Where a character's feet go, next to the first of the build frames.
  planet::PlanetFixedPosition player;

  /// The middles of one to eight squares, best first, that each hold the base's whole workspace with room to walk
  /// around it. Each lies as high as the highest ground under the workspace: the floor of a design goes here. Those
  /// from which a vehicle can drive north, the way it faces, come first; the others only where there are no more.
  std::vector<planet::PlanetFixedPosition> build_frames;
};

/// Half the side of a build spot: a square that holds the workspace, whichever way it is laid.
float build_spot_half_side_m(const WorkspaceBounds& workspace);

/// This compiles the base's region to look at, so keep the result.
ClearGround find_clear_ground(const BaseDefinition& base, const PlanetInhabitedRegistry& world);

}  // namespace engine::worldgen
