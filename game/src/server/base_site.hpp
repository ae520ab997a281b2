#pragma once

#include <vector>

#include "server/persistence/engine_names.hpp"
#include "worldgen/bases/base.hpp"
#include "worldgen/bases/clear_ground.hpp"

namespace game::server {

/// A base, with the open ground beside its workshop where players and frames are put.
struct BaseSite {
  worldgen::BaseDefinition definition;
  worldgen::ClearGround ground;
};

/// The starter base comes first.
std::vector<BaseSite> place_bases(const worldgen::PlanetInhabitedRegistry& world);

}  // namespace game::server
