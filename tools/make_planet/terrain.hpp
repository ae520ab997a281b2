#pragma once

#include "tectonics.hpp"

namespace make_planet {

/// The land as the plates raise it, before water has worked on it.
struct Terrain {
  Field elevation_m;
  Field mountains;  ///< 0 on plains, 1 in the heart of a range
};

Terrain make_terrain(const Tectonics& tectonics);

}  // namespace make_planet
