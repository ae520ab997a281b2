#pragma once

#include "terrain.hpp"

namespace make_planet {

/// The means of a year.
struct Climate {
  Field temperature_c;
  Field precipitation_m;
};

Climate make_climate(const Terrain& terrain);

}  // namespace make_planet
