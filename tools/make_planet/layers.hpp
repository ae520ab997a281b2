#pragma once

#include "planetgen/layers.hpp"
#include "waters.hpp"

namespace make_planet {

struct World {
  Tectonics tectonics = make_tectonics();
  Terrain terrain = make_terrain(tectonics);
  Climate climate = make_climate(terrain);
  Waters waters = make_waters(terrain, climate);
};

/// What the archive says about one cell: the world's fields, and the soil and plants that follow from them.
planetgen::LayerValues layers_of(const World& world, Cell cell);

}  // namespace make_planet
